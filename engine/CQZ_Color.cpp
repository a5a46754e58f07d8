/*
 * Supplies the defaulted constructor and destructor of the colour-conversion object.
 */
#include "engine/CQZ_Color.h"

CQZ_Color::CQZ_Color() = default;

CQZ_Color::~CQZ_Color() = default;
