#pragma once

// Gives comments and categories from the columns of a text file to the entries it names.
void mrvimport();
