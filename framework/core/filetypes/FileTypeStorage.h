#pragma once

namespace Tyx {

class Attributes;
class FileTypeFilter;

/// How a file-type filter saves and loads its list of types: one boxed file type per listed type, queued
/// under the empty id. FileTypeFilter::saveTypes and loadTypes forward here.
namespace FileTypeStorage {

/// Removes every entry of the list, then queues a new Boxed::FileType per listed type, in list order.
void saveTypes (const FileTypeFilter& filter, Attributes& attributes);
/// Appends the type of every Boxed::FileType queued under the empty id (objects of other classes before one are
/// dropped); the filter's types stay in front.
void loadTypes (FileTypeFilter& filter, Attributes& attributes);

} // namespace FileTypeStorage

} // namespace Tyx
