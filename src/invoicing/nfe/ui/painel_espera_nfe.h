#pragma once
// The desk's waiting panel: laid over the window it covers while a call to the authority runs on
// the worker ("Aguarde Transmitindo..." and a running bar), the covered controls disabled meanwhile
// so that no second request starts from them; the rest of the program stays at hand.

#include <QString>
#include <QWidget>

class QLabel;

namespace nfedesk {

class PainelEsperaNFe : public QWidget {
public:
    // `coberto`: the window covered (the panel is its child).
    explicit PainelEsperaNFe(QWidget* coberto, QString texto = QStringLiteral("Aguarde Transmitindo..."));

    // Shows the panel over the window and disables its other children, or gives them back.
    void Mostrar(bool visivel);
    QString Texto() const;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QWidget* m_coberto;
    QLabel* m_texto = nullptr;
};

}  // namespace nfedesk
