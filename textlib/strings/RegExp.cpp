#include "tyx/strings/RegExp.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/TextLib.h"

namespace Tyx::Text {

namespace {

/// The expression object without an engine behind it: callers that need matching get a clear refusal.
class RegExp : public Unknown, public IRegExp
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IRegExp> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IRegExp
    tresult construct (const String& pattern, int32 options) override
    {
        return construct (MutableCString (pattern, Encoding::kUTF8).str (), options);
    }
    tresult construct (const char* /*pattern*/, int32 /*options*/) override { return kNotImplemented; }
    bool match (const String& text) override { return match (MutableCString (text, Encoding::kUTF8).str ()); }
    bool match (const char* /*text*/) override { return compiled != nullptr; }

private:
    void* compiled = nullptr;   ///< stays null: nothing is ever compiled
};

} // namespace
} // namespace Tyx::Text

Tyx::Text::IRegExp* CreateRegularExpression ()
{
    return new Tyx::Text::RegExp;
}
