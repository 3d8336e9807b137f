#pragma once

#include "browser/filenodes/FileNodeConstructor.h"
#include "tyx/core/filetypes/FileType.h"

namespace Tyx::Browsable {

/// Makes package nodes for the files of one type (extensions compared ignoring case).
class PackageNodeConstructor : public FileNodeConstructor
{
public:
    explicit PackageNodeConstructor (const FileType& type) : fileType (type) {}

    bool canHandle (const IUrl& url) override;
    FileNode* createNode (const IUrl& url) override;    ///< a package node for a copy of the url

private:
    FileType fileType;
};

} // namespace Tyx::Browsable
