// The lower folder's own header: including it is no violation.
#pragma once
