// Resource identifiers of the demonstration dialog.
#ifndef NEMBRILL_DEMO_DEMORESOURCE_H
#define NEMBRILL_DEMO_DEMORESOURCE_H

#define IDD_FILTER_DEMO 6000

#endif
