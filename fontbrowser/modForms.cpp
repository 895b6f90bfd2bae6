#include "modForms.h"

#include "runtime/Forms.h"

bool IsFormLoaded(const rt::LoadedWindow* frm)
{
    for (std::int32_t i = 0; i <= rt::Forms::Count() - 1; ++i)
        if (&rt::Forms::Item(i) == frm)
            return true;
    return false;
}
