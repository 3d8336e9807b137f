#pragma once

#include "browser/filenodes/DirectoryNode.h"

namespace Tyx::Browsable {

/// A mounted volume or an open package: titled by its label (else its type's name), with the icon of its kind
/// and a path name of its own (its url's name, else its host, else the label or the untranslated type name).
/// No rename, no delete.
class VolumeNode : public DirectoryNode
{
    TYX_DECLARE_CLASS (VolumeNode, DirectoryNode)

public:
    explicit VolumeNode (Url* url = nullptr, BrowserNode* parent = nullptr, IUrlFilter* filter = nullptr);

    int32 getVolumeType () const { return volumeType; }
    const String& getVolumeKind () const { return volumeKind; }

    bool getPathName (MutableCString& name) override;   ///< the stored one
    bool hasSubNodes () override { return !empty; }     ///< until a listing found nothing
    IImage* getIcon () const override;                  ///< "VolumeIcon:<kind>" of the theme, else the type's
    IUnknown* getItemObject () override { return nullptr; }     ///< not dragged out of the browser
    int32 compare (const Object& other) const override; ///< volumes by their paths, letter case counting

private:
    int32 volumeType = 0;
    String volumeKind;
    MutableCString pathName;
};

} // namespace Tyx::Browsable
