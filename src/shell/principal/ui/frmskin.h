#pragma once
// The appearance window "Personalize o sistema": the skin of the program (a few are style sheets
// of ours; the others fall back to the plain look) and the screen saver's switch and minutes, kept
// in the station's row of the appearance table.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace shell {

class ConjuntoParametros;

const QStringList& NomesSkins();
// Applies the skin to the whole program ("NENHUMA" or an unknown name: the plain look).
void AplicarSkin(const QString& nome, bool ativo);

class TFrmSkin : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSkin(ConjuntoParametros& aparencia, QWidget* parent = nullptr);
    QComboBox* skins;
    QRadioButton* Sim;
    QRadioButton* Nao;
    QSpinBox* SEMinutos;
    void Confirmar();
    void Cancelar();
    // Esc and the close box leave as "Cancelar" does: the skin seen while choosing goes back to the
    // stored one and the row's edits are dropped.
    void reject() override;

private:
    ConjuntoParametros& aparencia_;
    QString skinGuardada_;
};

}  // namespace shell
