// A file of the folder above the sub-folders: none of them may include it.
#pragma once
