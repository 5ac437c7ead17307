#pragma once
// "Enviar Promoção por Email": subject, message, every customer or a birthday month, attachments;
// the sending is promocao.h's, the window binds the fields.

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace UFuncoesGerais {

class TFrmEnviaPromocaoEmail : public QWidget {
    Q_OBJECT
public:
    explicit TFrmEnviaPromocaoEmail(QSqlDatabase db, QWidget* parent = nullptr);

    // The attachment chosen (a file dialog by default; empty: cancelled).
    std::function<QString()> escolherAnexo;

    QLineEdit* assunto = nullptr;
    QPlainTextEdit* mensagem = nullptr;
    QRadioButton* todos = nullptr;
    QRadioButton* aniversariantes = nullptr;
    QComboBox* mes = nullptr;
    QListWidget* anexos = nullptr;
    QPushButton* inserirAnexo = nullptr;
    QPushButton* excluirAnexo = nullptr;
    QPushButton* enviar = nullptr;

    void EnviarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

}  // namespace UFuncoesGerais
