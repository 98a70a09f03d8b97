#include <easylogging++.h>

// easylogging++'s process-wide storage, set up once while the library loads.
INITIALIZE_EASYLOGGINGPP
