#pragma once

#include "tyx/app/params/IParameter.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tyx {

class IAliasParameter;
class IImageProvider;
class IParamObserver;

/// The parameters of one controller: a plain ordered list and named arrays. It makes the built-in kinds with a
/// name and a tag, connects each added parameter to its controller and finds parameters by name, by an array
/// element reference ("@name[index]"), by tag or by command. It holds one reference to every entry.
class ParamList
{
public:
    /// A named array of parameters, owned by its list.
    struct ParamArray
    {
        MutableCString name;                                ///< the array's name
        std::vector<AutoPtr<IParameter>> parameters;        ///< its elements in order
    };

    ParamList ();
    ParamList (const ParamList&) = delete;
    ParamList& operator= (const ParamList&) = delete;
    virtual ~ParamList ();                                  ///< disconnects and releases every parameter

    void setController (IParamObserver* newController);                                 ///< not retained
    IParamObserver* getController () const { return controller; }                        ///< the controller set

    IParameter* addParam (const CString& name, int32 tag);                        ///< a new toggle
    IParameter* addInteger (int32 min, int32 max, const CString& name, int32 tag);  ///< a new integer parameter
    IParameter* addFloat (const CString& name, int32 tag, double min, double max);  ///< a new float parameter
    IParameter* addString (const CString& name, int32 tag);                       ///< a new string parameter
    IParameter* addList (const CString& name, int32 tag);                         ///< a new list parameter
    IParameter* addMenu (const CString& name, int32 tag);                         ///< a new menu parameter
    IParameter* addPalette (const CString& name, int32 tag);                      ///< a new palette parameter
    /// A new command parameter standing for the command (category, command name).
    IParameter* addCommand (const CString& category, const CString& command, const CString& name, int32 tag);
    IParameter* addScroll (const CString& name, int32 tag);                       ///< a new scroll parameter
    IParameter* addColor (const CString& name, int32 tag);                        ///< a new colour parameter
    IImageProvider* addImage (const CString& name, int32 tag);                    ///< a new image parameter (borrowed)
    IAliasParameter* addAlias (const CString& name, int32 tag);                   ///< a new alias (borrowed)

    /// Connects the parameter with the tag and appends it, taking over the reference; null answers null.
    IParameter* add (AutoPtr<IParameter> param, int32 tag);
    /// Appends the parameter with a reference of its own, without connecting it; null answers null.
    IParameter* addShared (IParameter* param);
    /// Connects the parameter with the tag and appends it to the named array (made when missing); null is ignored.
    IParameter* addToArray (const CString& arrayName, AutoPtr<IParameter> param, int32 tag);
    /// Appends the parameter, retained and not connected, to the named array (made when missing); null is ignored.
    IParameter* addSharedToArray (const CString& arrayName, IParameter* param);
    IParameter* getArrayParam (const CString& arrayName, int32 index) const;   ///< null outside the array

    int32 count () const { return int32 (parameters.size ()); }              ///< plain parameters
    IParameter* at (int32 index) const;                                        ///< null outside the list
    int32 countArrays () const { return int32 (arrays.size ()); }             ///< named arrays
    IParameter* findByTag (int32 tag) const;                                   ///< plain list first, then arrays
    IParameter* findCommand (const CString& category, const CString& command) const;  ///< plain list only
    IParameter* lookup (const CString& name) const;                            ///< a plain name or "@array[index]"

    /// Takes the parameter out (plain list first, then the arrays) and disconnects it from the list's controller;
    /// the caller receives the list's reference.
    [[nodiscard]] IParameter* remove (IParameter* param);
    bool moveToFront (IParameter* param);                                      ///< false when not in the plain list
    void removeAll ();                                                         ///< disconnects and releases every parameter and array
    void removeArray (const CString& arrayName);                               ///< disconnects and releases its elements
    void updateCommands ();                                                    ///< command parameters re-check enabled
    ParamArray* findArray (const CString& arrayName) const;                    ///< null when there is none

    /// A new parameter of the class (null asks for the default parameter class) with a reference for the
    /// caller; null when it cannot be made. The plug-in manager makes it unless a subclass knows the class.
    virtual AutoPtr<IParameter> createParameter (UIDRef classID);

protected:
    std::vector<AutoPtr<IParameter>> parameters;
    std::vector<std::unique_ptr<ParamArray>> arrays;
    IParamObserver* controller = nullptr;   ///< not retained

    /// The steps of every adding operation: create, the kind's settings, the name, then add with the tag.
    IParameter* addNew (UIDRef classID, const CString& name, int32 tag,
                        const std::function<void (IParameter&)>& setup = {});
    ParamArray& makeArray (const CString& arrayName);
    /// Leaving the list: a parameter that reports to the list's controller and that no list of that controller
    /// (this one or a clone) still holds stops reporting to it (it keeps its tag).
    void disconnect (IParameter* param) const;
    bool holds (IParameter* param) const;                  ///< in the plain list or in an array
    bool heldByAnotherList (IParameter* param) const;      ///< another list of the same controller holds it
};

} // namespace Tyx
