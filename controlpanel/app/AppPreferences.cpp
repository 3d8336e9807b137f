/*
 * Reads and writes the preferences as an XML tree whose root element is "document" and holds a
 * "P_APPLICATIONPREFS" group. load parses the file and hands each such group to
 * ParamDocument::readParams for the owner; save builds the same tree from the owner's numeric
 * parameters, makes the file's folder when missing, and writes the tree.
 */
#include "controlpanel/app/AppPreferences.h"

#include "controlpanel/app/components/ParamDocument.h"

#include "app/components/Component.h"
#include "core/containers/Iterator.h"
#include "core/files/AtomicFile.h"
#include "core/url/Url.h"
#include "core/xml/XmlNode.h"
#include "core/xml/XmlTreeParser.h"
#include "core/xml/XmlTreeWriter.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

namespace Veltaron {

void AppPreferences::load (const Tyx::IUrl& file, Tyx::Component& owner)
{
    // Clears what AtomicFile left beside the file before the file is parsed.
    Tyx::AtomicFile::removeLeftovers (file);
    Tyx::XmlTreeParser parser;
    parser.setCollectText (true);
    if (!parser.parseFile (file))
        return;
    Tyx::XmlNode* root = parser.getRoot ();
    // A root with any other name marks a file that is not a preferences document, and it is
    // ignored.
    if (!root || root->getNameCString () != "document")
        return;
    Tyx::AutoPtr<Tyx::Iterator> children = Tyx::adopt (root->newIterator ());
    if (!children)
        return;
    // Children that are not XML nodes are skipped; each group with the name is applied in document
    // order.
    while (Tyx::Object* object = children->next ())
        if (object->canCast (Tyx::XmlNode::metaClass))
        {
            auto* group = static_cast<Tyx::XmlNode*> (object);
            if (group->getNameCString () == "P_APPLICATIONPREFS")
                ParamDocument::readParams (*group, owner);
        }
}

bool AppPreferences::save (const Tyx::IUrl& file, Tyx::Component& owner)
{
    Tyx::XmlNode root (Tyx::String ("document"));
    root.setAttribute ("name", "settings");
    Tyx::XmlNode* group = root.addChildNode ("P_APPLICATIONPREFS");
    if (!group)
        return false;
    ParamDocument::writeNumericParams (*group, owner);

    // The settings folder is not made by the system: the first run makes it.
    Tyx::Url folder (file);
    // Ascending from the file gives the folder that holds it.
    folder.ascend ();
    if (Tyx::IFileSystem* fileSystem = ::GetFileSystem ())
        if (!fileSystem->exists (folder))
            fileSystem->makeFolder (folder);
    Tyx::XmlTreeWriter writer;
    writer.setWriteText (true);
    return writer.writeFile (file, &root);
}

} // namespace Veltaron
