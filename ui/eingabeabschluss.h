#pragma once

class Dataset;
class QWidget;

// The one way an edit ends, whatever ended it: a navigator button or key, a page or tab
// change, another member chosen, the search, a menu or outlook command, closing the form.
//   1. An editor still open in the area hands its text to its record. A cell editor of a
//      grid over an EingabeModell whose text is refused (no number, an emptied result)
//      closes, the stored value comes back and the model's message is raised (EingabeFehler).
//   2. The record is posted through its own checks (Dataset::speichern and its hooks).
//   3. The grids and labels follow the dataset's signals; other datasets read the rows it
//      wrote again (Dataset, Database::melder()).
// Errors reach the caller, which runs under the action guard.
namespace Eingabeabschluss {

// Step 1: the focused cell editor inside the area (the area itself counts).
void editorUebernehmen(QWidget *bereich);
// Closes the focused cell editor inside the area without handing its text on (a cancel).
void editorVerwerfen(QWidget *bereich);
// Steps 1 and 2 for one dataset.
void abschliessen(Dataset &ds, QWidget *bereich);

} // namespace Eingabeabschluss
