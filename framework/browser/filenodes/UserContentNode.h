#pragma once

#include "browser/filenodes/TranslatedDirectoryNode.h"
#include "core/messages/SignalSink.h"

namespace Tyx::Browsable {

/// "Content": the user's content folder ('Cont'), followed when it moves ("ContentLocationChanged").
class UserContentNode : public TranslatedDirectoryNode
{
    TYX_DECLARE_CLASS (UserContentNode, DirectoryNode)

public:
    explicit UserContentNode (IUrlFilter* filter = nullptr);
    ~UserContentNode () override;

    /// The url becomes the content folder again; the title stays the translated one.
    void updateLocation ();

    IUnknown* getItemObject () override { return nullptr; }     ///< not dragged out of the browser
    void notify (ISubject* subject, IMessage& message) override;   ///< "ContentLocationChanged"

private:
    SignalSink systemSink {CString ("Tyx.SystemInformation")};
};

} // namespace Tyx::Browsable
