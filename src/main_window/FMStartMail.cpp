// Mail sending from the main window.
#include "main_window/FMStart.h"

void FMStart::MailSenden() {}
