#pragma once
/// Hands the customers area's page and the password command to the frame.
void WireCustomerPane();
