#pragma once
/// Puts the Components page into the detail notebook.
void WireComponentsPane();
