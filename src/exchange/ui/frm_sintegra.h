#pragma once
// "Geração do Arquivo do Sintegra": the period, what goes in, the validator version; "&Gerar"
// writes the file (exchange/sintegra/geracao) and the "Erros" tab lists the gaps found in the
// emitter's and the parties' data, run after run.

#include <QSqlDatabase>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace exchange {

class TFrmSintegra : public QWidget {
    Q_OBJECT
public:
    TFrmSintegra(QSqlDatabase db, std::function<QVariantMap()> emitente, QWidget* parent = nullptr);

    QLineEdit* de;
    QLineEdit* ate;
    QCheckBox* cbEntradas;
    QCheckBox* cbSaidas;
    QCheckBox* cbProdutos;
    QCheckBox* retificacao;
    QComboBox* ComboBox5;
    QPushButton* Confirmar;
    QTabWidget* cxPageControl1;
    QPlainTextEdit* mmErros;

    QString pasta;  // where the file goes; the data folder's "Sintegra" when empty

    // The generation; answers the file written, empty when it was not.
    QString ConfirmarClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    std::function<QVariantMap()> emitente_;
};

}  // namespace exchange
