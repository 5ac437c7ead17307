#pragma once
// "Consultar SAT na Sefaz": the public CF-e query without an embedded browser, thin over the
// portal's conversation: the key and the captcha typed, the captcha image shown in a label, the
// answer shown as text in "Resposta - CF-e" (TfrmRespostaCFe), which says "CF-e CANCELADO!" for a
// cancelled coupon and opens the portal's site from that label.

#include "invoicing/sat/conversa_cfe.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmRespostaCFe : public QDialog {
    Q_OBJECT
public:
    TfrmRespostaCFe(const consultacfe::PaginaPortal& resposta, const QString& site, QWidget* parent = nullptr);
    QPlainTextEdit* texto = nullptr;
    QLabel* lblSite = nullptr;  // "CF-e CANCELADO!", shown for a cancelled coupon

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString site_;
};

class TFrmConsutarCfeSAT : public QWidget {
    Q_OBJECT
public:
    // Connects to the portal at once (FormCreate).
    explicit TFrmConsutarCfeSAT(consultacfe::EnderecosPortal enderecos, QWidget* parent = nullptr);

    QLineEdit *edtCFe = nullptr, *edtCaptcha = nullptr;
    QGroupBox* grbCaptcha = nullptr;
    QLabel *imgCaptcha = nullptr, *lblProcessando = nullptr;
    QPushButton *btnRecarregar = nullptr, *btnConsultar = nullptr, *btnIniciarConsulta = nullptr;

    // The answer window, modal; tests replace it.
    std::function<void(const consultacfe::PaginaPortal&)> mostrarResposta;

    void IniciarConsulta();
    void RecarregarCaptcha();
    void Consultar();
    consultacfe::ConversaPortalCFe& Conversa() { return conversa_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostrar(const consultacfe::PaginaPortal& p);
    void alertar(const QString& mensagem);

    consultacfe::EnderecosPortal enderecos_;
    consultacfe::ConversaPortalCFe conversa_;
};
