#pragma once
// What the seller, animal, prescription and packing-list forms add to the registry form: the
// working-hours grid and the webcam button, the activity diary and the kept search column, the
// prescription's look-ups and print, the packing list's lines, add area and prints.

namespace registries {

class FormRegistro;

// Adds the class's own pages and buttons to a registry form just made (nothing for other classes).
void ComplementarFormulario(FormRegistro* form);

}  // namespace registries
