#pragma once

// A data object whose whole state is one text, for presets and preset files in the tests: it saves the text,
// reads back all a stream holds, names a file format only when asked to, and fails to save when told so.

#include "core/archives/IStorable.h"
#include "core/objects/Object.h"
#include "tyx/core/filetypes/FileType.h"

#include <string>
#include <utility>

namespace Tyx::Testing {

class TextStorable : public Object, public IStorable
{
public:
    using Object::load;
    using Object::save;

    explicit TextStorable (std::string text = {}) : text (std::move (text)) {}

    std::string text;
    bool named = false;         ///< true: the format is "Test text" (".tst", "text/x-test")
    bool failing = false;       ///< true: saving fails and writes nothing

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IStorable> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    bool getFormat (FileType& type) override
    {
        if (named)
            type = FileType ("Test text", "tst", "text/x-test", nullptr);
        return named;
    }
    bool save (IStream* stream) override
    {
        const auto size = static_cast<int32> (text.size ());
        return !failing && stream->write (text.data (), size) == size;
    }
    bool load (IStream* stream) override
    {
        std::string read;
        char block[512];
        int32 got;
        while ((got = stream->read (block, sizeof (block))) > 0)
            read.append (block, static_cast<size_t> (got));
        text = std::move (read);
        return true;
    }
};

} // namespace Tyx::Testing
