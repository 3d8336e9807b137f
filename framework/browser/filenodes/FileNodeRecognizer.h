#pragma once

#include "app/lists/IRecognizer.h"
#include "core/objects/Object.h"
#include "core/url/Url.h"

namespace Tyx::Browsable {

/// Finds the file node of a url (parameters included) in a node tree (FolderNode::findNode).
class FileNodeRecognizer : public Object, public IRecognizer
{
public:
    explicit FileNodeRecognizer (const IUrl& url) : url (url) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IRecognizer
    bool recognize (IUnknown* object) override;

private:
    Url url;
};

} // namespace Tyx::Browsable
