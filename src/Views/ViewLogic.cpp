// plenwick_viewlogic: the views' rules that need no Qt Quick (listed by each
// folder's Views.cmake in PLENWICK_VIEW_LOGIC). This file keeps the library
// buildable while no folder lists any.
