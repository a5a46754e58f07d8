// The demonstration dialog behind IQZ_Filter::ShowDemo.
#ifndef NEMBRILL_FILTER_FILTERDEMO_H
#define NEMBRILL_FILTER_FILTERDEMO_H

// Shows the dialog modally and returns once it is closed.
void ShowFilterDemo();

#endif
