#pragma once

// What the file-information tests share: the browser fixture, texts of panel parameters, Python runs and a
// theme with the panels' forms.

#include "../BrowserTestSupport.h"
#include "app/components/Component.h"
#include "support/OutsideTool.h"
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

    static String utf8 (const char* text)
    {
        String result;
        result.appendCString (Encoding::kUTF8, text);
        return result;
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
        EXPECT_EQ (runCommand ("python3 '" + file + "' " + arguments, output), 0) << output;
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
