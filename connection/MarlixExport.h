#ifndef CONNECTION_MARLIXEXPORT_H
#define CONNECTION_MARLIXEXPORT_H

// Marks what the connection library exports; it is built with
// -fvisibility=hidden like the service library.
#define MARLIX_EXPORT __attribute__((visibility("default")))

#endif
