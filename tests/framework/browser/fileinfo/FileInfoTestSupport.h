#pragma once

// What the file-information tests share: the browser fixture, texts of panel parameters, Python runs and a
// theme with the panels' forms.

#include "../BrowserTestSupport.h"
#include "app/components/Component.h"
#include "support/OutsideTool.h"
#include "support/Text.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IView.h"

#include <sstream>
#include <string>

namespace Tyx::Testing {

class FileInfoTest : public BrowserTest
{
protected:
    /// The text of a parameter of the panel (empty when it has none of that name).
    static String paramText (Component& panel, const char* name)
    {
        IParameter* parameter = panel.findParameter (CString (name));
        if (!parameter)
            return String ();
        const Variant value = parameter->getValue ();
        return value.isString () ? String (value.getString ()) : String ();
    }

    static float paramNormalized (Component& panel, const char* name)
    {
        IParameter* parameter = panel.findParameter (CString (name));
        return parameter ? parameter->getNormalized () : -1.f;
    }

    /// Runs the script with python3; its standard output. The caller skips without python3.
    std::string python (const std::string& script, const std::string& arguments = std::string ())
    {
        const std::string file = root + "/tmp/fileinfo_model.py";
        writeFile (file, script);
        std::string output;
        EXPECT_EQ (runCommand ("python3 " + shellQuoted (file) + " " + arguments, output), 0) << output;
        return output;
    }

    /// A theme with the forms of the three panels, each with a control per text it shows.
    void useFileInfoTheme ()
    {
        useTheme (R"(<Forms>
	<Form name="Tyx/StandardFileInfo" width="200" height="100">
		<Control class="label" name="fileName" left="0" top="0" width="200" height="20"/>
		<Control class="label" name="fileSize" left="0" top="20" width="200" height="20"/>
	</Form>
	<Form name="Tyx/VolumeFileInfo" width="200" height="100">
		<Control class="label" name="volumeLabel" left="0" top="0" width="200" height="20"/>
	</Form>
	<Form name="Tyx/PackageVolumeInfo" width="200" height="100">
		<Control class="label" name="vendor" left="0" top="0" width="200" height="20"/>
	</Form>
	<Form name="Other/StandardFileInfo" width="150" height="80">
		<Control class="label" name="fileName" left="0" top="0" width="150" height="20"/>
	</Form>
</Forms>)");
    }
};

} // namespace Tyx::Testing

namespace Tyx::Testing {

/// Writes a PNG with zlib and struct: argv path width height mode, mode one of "good" (an RGBA image of that
/// size, every pixel #FF000080), "truncated" (cut inside the image data), "badcrc" (the data chunk's CRC
/// broken) or "huge" (a small data chunk under a header of a size no image can have).
inline const char* const kPngWriter = R"(import struct, sys, zlib
path, width, height, mode = sys.argv[1], int (sys.argv[2]), int (sys.argv[3]), sys.argv[4]
def chunk (kind, data, crc = None):
    value = zlib.crc32 (kind + data) & 0xffffffff if crc is None else crc
    return struct.pack ('>I', len (data)) + kind + data + struct.pack ('>I', value)
header = chunk (b'IHDR', struct.pack ('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
out = b'\x89PNG\r\n\x1a\n' + header
if mode == 'huge':
    out += chunk (b'IDAT', zlib.compress (b'\x00' * 64))
else:
    raw = b''.join (b'\x00' + b'\xff\x00\x00\x80' * width for _ in range (height))
    data = zlib.compress (raw)
    out += chunk (b'IDAT', data, 0x12345678 if mode == 'badcrc' else None)
out += chunk (b'IEND', b'')
if mode == 'truncated':
    out = out[:len (out) - 20]
open (path, 'wb').write (out)
)";

} // namespace Tyx::Testing
