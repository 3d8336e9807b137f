#pragma once

#include "tyx/gui/IAlertService.h"
#include "tyx/base/Unknown.h"
#include "services/RecordedAnswers.h"

#include <mutex>

namespace Tyx::Gui {

/// The headless alert service: every alert goes to the standard error stream and into the record; questions
/// take queued answers, else the answer that changes nothing.
class AlertService : public Unknown, public IAlertService
{
public:
    /// The module ends: the record, the queue and the title are forgotten.
    void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IAlertService
    void setTitle (const String& title) override;
    int32 showMessage (const String& text, int32 kind) override;
    int32 ask (const String& text, int32 questionKind) override;
    int32 askValue (const String& text, int32 value) override;
    int32 showCustom (int32 value1, int32 value2, int32 value3) override;
    void showError (const String& text, IErrorContext* context) override;
    void queueAnswer (int32 answer) override;
    int32 countAlerts () override;
    bool getAlert (int32 index, AlertRecord& record) override;
    void clearAlerts () override;

private:
    std::mutex lock;        ///< guards the title: alerts belong to the GUI thread, but a test may call from anywhere
    String title;
    RecordedAnswers<int32, AlertRecord> alerts;

    int32 record (int32 operation, int32 kind, const String& text, int32 defaultAnswer, bool choice);
};

} // namespace Tyx::Gui
