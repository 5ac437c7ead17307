/*
 * Shows the authority's answer for one note in read-only fields. The constructor fills only the
 * number and key; the first show schedules Executar, which calls the injected consultation, keeps
 * its result in m_feita and fills the rest. A consultation that gives nothing leaves those fields
 * as they were.
 */
#include "invoicing/nfe/ui/frm_consulta_nfe.h"

#include "shell/mensagens.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace nfedesk {

TFrmConsultaNFe::TFrmConsultaNFe(int numero, const QString& chave, Consultar consultar, QWidget* parent)
    : QDialog(parent), m_consultar(std::move(consultar))
{
    setWindowTitle(QStringLiteral("Consulta Situação da NFe na SEFAZ"));
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Situação da NFe na SEFAZ"), this);
    auto* form = new QFormLayout(grupo);
    // Each field is read-only and gets its own row, so the order of the calls below is the order
    // on screen.
    const auto campo = [this, form](const QString& rotulo) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        form->addRow(rotulo, e);
        return e;
    };
    m_numero = campo(QStringLiteral("SITUAÇÃO DA NOTA Nº"));
    m_chave = campo(QStringLiteral("CHAVE NFe"));
    m_status = campo(QStringLiteral("STATUS"));
    m_mensagem = campo(QStringLiteral("MENSAGEM"));
    m_protocolo = campo(QStringLiteral("PROTOCOLO"));
    m_recebimento = campo(QStringLiteral("DT RECEBTO"));
    m_eventos = new QPlainTextEdit(this);
    m_eventos->setReadOnly(true);
    form->addRow(QStringLiteral("EVENTOS REGISTRADOS PARA ESTA NOTA"), m_eventos);
    raiz->addWidget(grupo);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    raiz->addWidget(sair, 0, Qt::AlignRight);
    m_numero->setText(QString::number(numero));
    m_chave->setText(chave);
}

void TFrmConsultaNFe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once. The flag is set before the timer fires, so a second
    // show cannot queue another consultation.
    if (!m_consultado) {
        m_consultado = true;
        // after the window is painted: the consultation may take a while on the worker
        QTimer::singleShot(0, this, [this] { Executar(); });
    }
}

void TFrmConsultaNFe::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);  // Esc closes
}

void TFrmConsultaNFe::Executar()
{
    // Set here too, so a direct call made before the window is shown is not repeated by showEvent.
    m_consultado = true;
    // An unset callback counts as a consultation that could not be run.
    m_feita = m_consultar ? m_consultar() : std::nullopt;
    if (!m_feita)
        return;
    const ConsultaFeita& f = *m_feita;
    // The message comes before the fields are filled, so the user closes it and then sees the new
    // answer.
    if (f.atualizada)
        funcoes::Alerta(f.resultado.mensagem.isEmpty() ? QStringLiteral("Dados Atualizados na NFe!") : f.resultado.mensagem);
    else if (f.resultado.tipo == ResultadoNFe::Tipo::NaoGravada)
        funcoes::Erro(f.resultado.mensagem);
    const RespostaConsultaNFe& r = f.resposta;
    if (!r.chave.isEmpty())
        m_chave->setText(r.chave);
    m_status->setText(r.TextoStatus());
    // The consultation's own message wins over the one in the answer.
    m_mensagem->setText(f.mensagem.isEmpty() ? r.mensagem : f.mensagem);
    m_protocolo->setText(r.protocolo);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // An answer without a valid receipt time leaves the field blank.
    m_recebimento->setText(r.recebimento.isValid() ? br.toString(r.recebimento, QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                   : QString());
    m_eventos->setPlainText(r.eventos.join(QLatin1Char('\n')));
}

}  // namespace nfedesk
