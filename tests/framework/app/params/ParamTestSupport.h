#pragma once

// A recording controller and observer for parameter tests: both write into one event log, so a test sees the
// order in which observers and the controller hear of a change, and which value each of them saw.

#include "app/params/GuiSeam.h"
#include "support/References.h"
#include "support/Text.h"
#include "core/objects/Message.h"
#include "core/objects/Object.h"
#include "tyx/app/params/IParamObserver.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/strings/String.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx::Testing {

/// The Variant's text form.
inline std::string textOf (const Variant& value)
{
    String text;
    value.toString (text);
    return utf8 (text);
}

/// The current value of a parameter as text.
inline std::string valueOf (IParameter* parameter)
{
    return textOf (parameter->getValue ());
}

using EventLog = std::vector<std::string>;

/// The controller: logs "update:<value>" for paramChanged and "edit:begin"/"edit:end" for paramEdit.
class RecordingController : public Unknown, public IParamObserver
{
public:
    explicit RecordingController (EventLog& log) : log (log) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IParamObserver> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult paramChanged (IParameter* parameter) override
    {
        log.push_back ("update:" + valueOf (parameter));
        return kResultOk;
    }
    void paramEdit (IParameter*, bool begin) override { log.push_back (begin ? "edit:begin" : "edit:end"); }

protected:
    EventLog& log;
};

/// An observer: logs "changed:<value>" for "changed" (the value the parameter holds when told), and the id of
/// every other message.
class RecordingObserver : public Object
{
public:
    explicit RecordingObserver (EventLog& log) : log (log) {}
    ~RecordingObserver () override { detachSignals (); }

    void notify (ISubject* subject, IMessage& message) override
    {
        UnknownPtr<IParameter> parameter (subject);
        if (isMessage (message, "changed") && parameter)
            log.push_back ("changed:" + valueOf (parameter));
        else
            log.push_back (message.getID ().str ());
    }

private:
    EventLog& log;
};

/// A fixture with a log, a controller and an observer ready to watch a parameter.
class ParamFixture : public ::testing::Test
{
protected:
    EventLog log;
    AutoPtr<RecordingController> controller = makeAuto<RecordingController> (log);
    AutoPtr<RecordingObserver> observer = makeAuto<RecordingObserver> (log);

    void SetUp () override { GetSignalHandler ()->flush (); }
    void TearDown () override { GetSignalHandler ()->flush (); }

    /// Connects the controller (tag 7) and the observer to the parameter and answers it.
    IParameter* watch (IParameter* parameter)
    {
        parameter->connect (controller, 7);
        UnknownPtr<ISubject> subject (parameter);
        subject->addObserver (observer);
        return parameter;
    }

    /// The log so far, emptied.
    EventLog take ()
    {
        EventLog events;
        events.swap (log);
        return events;
    }
};

} // namespace Tyx::Testing
