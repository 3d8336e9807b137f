#pragma once

// Small subjects, observers and messages for the signal handler's tests: what framework objects do,
// reduced to the calls the handler sees.

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Tyx::Testing {

/// A message with an id and at most one integer argument.
class TestMessage : public Unknown, public IMessage
{
public:
    explicit TestMessage (const char* id, int64 value = 0) : id (id), value (value) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IMessage> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    const CString& getID () override { return id; }
    int32 getArgCount () override { return 1; }
    const Variant& getArg (int32 index) override { return index == 0 ? value : empty; }

private:
    CString id;
    Variant value;
    Variant empty;
};

/// A subject whose observers live in the process-wide signal handler; it forgets itself when it ends.
class TestSubject : public Unknown, public ISubject
{
public:
    ~TestSubject () override { GetSignalHandler ()->forgetSubject (this); }

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISubject> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void addObserver (IObserver* observer) override { GetSignalHandler ()->addObserver (this, observer); }
    void removeObserver (IObserver* observer) override { GetSignalHandler ()->removeObserver (this, observer); }
    void signal (IMessage& message) override { GetSignalHandler ()->signal (this, message); }
    void deferSignal (IMessage& message) override { GetSignalHandler ()->deferSignal (this, message); }
};

/// One notification as an observer saw it.
struct Received
{
    std::string observer;
    ISubject* subject;
    std::string id;
    int64 value;
};

/// A shared record of notifications, in the order they arrived, from any thread.
class Journal
{
public:
    void add (Received entry)
    {
        std::lock_guard<std::mutex> guard (lock);
        entries.push_back (std::move (entry));
    }
    std::vector<Received> get ()
    {
        std::lock_guard<std::mutex> guard (lock);
        return entries;
    }
    /// "observer:id:value" for each entry, joined with spaces.
    std::string summary ()
    {
        std::string text;
        for (auto& entry : get ())
        {
            if (!text.empty ())
                text += ' ';
            text += entry.observer + ':' + entry.id + ':' + std::to_string (entry.value);
        }
        return text;
    }

private:
    std::mutex lock;
    std::vector<Received> entries;
};

/// An observer that writes what it receives into a journal and then runs an optional action. It forgets
/// itself when it ends, as framework objects do.
class TestObserver : public Unknown, public IObserver
{
public:
    TestObserver (const char* name, Journal& journal) : name (name), journal (journal) {}
    ~TestObserver () override { GetSignalHandler ()->forgetObserver (this); }

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IObserver> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void notify (ISubject* subject, IMessage& message) override
    {
        journal.add ({name, subject, message.getID ().str (), message.getArg (0).getInt ()});
        if (onNotify)
            onNotify (subject, message);
    }

    std::function<void (ISubject*, IMessage&)> onNotify;

private:
    std::string name;
    Journal& journal;
};

} // namespace Tyx::Testing
