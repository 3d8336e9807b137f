/*
 * Implements the base node of the component tree. The life cycle walks the child components:
 * initialize sets the context and then goes down the children in order, stopping at the first
 * failure; terminate goes through them last to first; canTerminate asks each of them. Commands are
 * offered to each child whose category check accepts them, until one child handles the command.
 * State is kept in two layers: load and save cover the component's own parameters, while
 * saveChildren and loadChildren nest each child's state under the child's name. Every walk goes
 * over a retained snapshot taken by childComponents.
 */
#include "app/components/Component.h"

#include "app/components/CurrentTheme.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

#include <string_view>

namespace Tyx {

TYX_DEFINE_CLASS (Component, Generic);

namespace {
// One property, "name", ended by an empty entry; the lambda registers the table on the meta class
// during static initialisation, and the bool only makes that call happen.
const MemberDefinition componentProperties[] = {{"name", nullptr, nullptr}, {}};
const bool componentPropertiesDefined = [] {
    Component::metaClass.defineClassProperties (componentProperties);
    return true;
}();
} // namespace

Component::Component (const String& name, const String& title) : Generic (name), title (title)
{
    // The container reports parameter changes to this component as its controller.
    parameters.setController (this);
}

Component::Component (const Component& other)
    : Generic (other), IComponent (), IExtensible (), IController (), IParamObserver (), IViewFactory (), ICommandHandler (),
      IContextMenuHandler (), title (other.title)
{
    // The source's parameter objects are shared, in its order, not copied; the container is again
    // told that this component is its controller.
    parameters.setController (this);
    for (int32 i = 0; i < other.parameters.count (); i++)
        parameters.addShared (other.parameters.at (i));
}

Component::~Component ()
{
    // The context reference is dropped first; named objects are only forgotten because they were
    // never retained; the parameters are removed last.
    context = nullptr;
    namedObjects.clear ();
    parameters.removeAll ();
}

tresult Component::queryInterface (UIDRef iid, void** object)
{
    // With a null object pointer, or an interface this class does not answer, Generic decides.
    if (object
        && (answerInterface<IComponent> (this, iid, object) || answerInterface<IExtensible> (this, iid, object)
            || answerInterface<IController> (this, iid, object) || answerInterface<IParamObserver> (this, iid, object)
            || answerInterface<IViewFactory> (this, iid, object)
            || answerInterface<ICommandHandler> (this, iid, object)
            || answerInterface<IContextMenuHandler> (this, iid, object)))
        return kResultOk;
    return Generic::queryInterface (iid, object);
}

Object* Component::clone () const
{
    return new Component (*this);
}

std::vector<AutoPtr<Component>> Component::childComponents () const
{
    std::vector<AutoPtr<Component>> children;
    // countChildren and getChild are not const, hence the cast; children that are not Components
    // are left out, and share adds the snapshot's reference.
    auto* self = const_cast<Component*> (this);
    for (int32 i = 0; i < self->countChildren (); i++)
        if (auto* child = Tyx::unknownCast<Component> (self->getChild (i)))
        {
            AutoPtr<Component> held;
            held.share (child);
            children.push_back (std::move (held));
        }
    return children;
}

tresult Component::initialize (IUnknown* newContext)
{
    // The context is set before the children are started. With children A, B and C, when B fails,
    // A is initialized, C is not, B's result is returned and this component keeps the context.
    context.share (newContext);
    for (const auto& child : childComponents ())
        if (const tresult result = child->initialize (newContext); result != kResultOk)
            return result;
    return kResultOk;
}

tresult Component::terminate ()
{
    const auto children = childComponents ();
    // Last child first; the children's results are ignored, and the context is released only after
    // all of them have ended.
    for (auto child = children.rbegin (); child != children.rend (); ++child)
        (*child)->terminate ();
    context = nullptr;
    return kResultOk;
}

bool Component::canTerminate ()
{
    for (const auto& child : childComponents ())
        if (!child->canTerminate ())
            return false;
    return true;
}

IUnknown* Component::getExtension (const CString&)
{
    return nullptr;
}

IUnknown* Component::getObject (const CString& name)
{
    // Linear search; when a name was added twice, the first entry wins.
    for (const auto& [objectName, object] : namedObjects)
        if (objectName == name)
            return object;
    return nullptr;
}

tresult Component::paramChanged (IParameter*)
{
    return kResultFalse;
}

void Component::paramEdit (IParameter*, bool) {}

bool Component::checkCommandCategory (const CString&)
{
    // A leaf refuses every category, so a parent never passes a command to it unless the leaf
    // overrides this check.
    return countChildren () > 0;
}

bool Component::interpretCommand (const CommandMsg& message)
{
    // Children whose category check refuses the command are skipped, and the first child that
    // answers true ends the walk.
    for (const auto& child : childComponents ())
        if (child->checkCommandCategory (message.category) && child->interpretCommand (message))
            return true;
    return false;
}

tresult Component::appendContextMenu (IMenu&)
{
    return kNotImplemented;
}

ITheme* Component::getTheme ()
{
    return getCurrentTheme ();
}

const String& Component::getTitle () const
{
    // getName is not const, hence the cast.
    return title.isEmpty () ? const_cast<Component*> (this)->getName () : title;
}

bool Component::addComponent (Component* child)
{
    return addChild (child);
}

Component* Component::findChildComponent (const String& name) const
{
    Generic* child = findChildByName (name);
    // Only direct children are searched; a child of that name that is not a Component gives null.
    return child ? Tyx::unknownCast<Component> (child->asUnknown ()) : nullptr;
}

void Component::addObject (const CString& name, IUnknown* object)
{
    // Duplicates are appended, not replaced.
    namedObjects.emplace_back (MutableCString (name), object);
}

bool Component::getProperty (Variant& value, const MemberID& id)
{
    if (std::string_view (id.name) == "name")
    {
        value = Variant (getName (), true);
        return true;
    }
    // Ids other than "name" go straight to Object::getProperty.
    return Object::getProperty (value, id);
}

bool Component::load (const Storage& storage)
{
    // Without parameters the storage is not touched; the answer is true either way.
    if (parameters.count () > 0)
        parameters.load (storage);
    return true;
}

bool Component::save (const Storage& storage) const
{
    if (parameters.count () > 0)
        parameters.save (storage);
    return true;
}

bool Component::saveChildren (const Storage& storage) const
{
    // Each child saves into a fresh list; a non-empty list is stored under the child's name as an
    // ASCII key. For example, a child "mixer" with saved parameters becomes the attribute "mixer",
    // and detach with kAdopt passes ownership to the parent's list.
    for (const auto& child : childComponents ())
    {
        AutoPtr<Attributes> values = makeAuto<Attributes> ();
        Storage childStorage (*values, storage);
        if (child->save (childStorage) && !values->isEmpty ())
            storage.getAttributes ().setAttribute (MutableCString (child->getName (), Encoding::kASCII),
                                                   Variant (values.detach ()->asUnknown ()), IAttributeList::kAdopt);
    }
    return true;
}

bool Component::loadChildren (const Storage& storage)
{
    // A child with no entry, or whose entry is not an attribute list, keeps its state; the answer
    // of the child's load is ignored.
    for (const auto& child : childComponents ())
    {
        Variant value;
        if (!storage.getAttributes ().getAttribute (value, MutableCString (child->getName (), Encoding::kASCII)))
            continue;
        if (auto* values = Tyx::unknownCast<Attributes> (value.getObject ()))
        {
            Storage childStorage (*values, storage);
            child->load (childStorage);
        }
    }
    return true;
}

} // namespace Tyx
