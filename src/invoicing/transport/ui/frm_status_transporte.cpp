/*
 * Shows one button that asks the authority for the service status through the worker and writes
 * the answer in a label. When a certificate function is set, it runs first, and a newly chosen
 * serial is handed to the worker before the status call.
 */
#include "invoicing/transport/ui/frm_status_transporte.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transportdesk {

TFrmStatusTransporte::TFrmStatusTransporte(const Descritor& d, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent)
    : QWidget(parent), m_trabalhador(trabalhador)
{
    setWindowTitle(d.documento == Documento::CTe ? QStringLiteral("Status do Serviço CTe") : QStringLiteral("Status do Serviço MDF-e"));
    auto* l = new QVBoxLayout(this);
    m_botao = new QPushButton(QStringLiteral("Clique Aqui para Verificar o Serviço"), this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    l->addWidget(m_botao);
    l->addWidget(m_status);
    connect(m_botao, &QPushButton::clicked, this, [this] { Verificar(); });
    m_botao->setFocus();
}

QString TFrmStatusTransporte::Status() const { return m_status->text(); }

void TFrmStatusTransporte::Verificar()
{
    // Disabled for the whole check; the two lines after the catch restore the button on success
    // and failure alike.
    m_botao->setEnabled(false);
    m_botao->setText(QStringLiteral("Consultando..."));
    try {
        // An empty function skips the certificate step.
        if (certificado) {
            const CertificadoStatus c = certificado();
            if (c.alterado) {
                const QString serie = c.serie;
                m_trabalhador.Executar([serie](GerenciaTransporte& m) { DefinirCertificadoCTe(m, serie); });
                funcoes::Aviso(c.mensagem);
            } else if (!c.mensagem.isEmpty()) {
                // A message without a change is a warning, and the check still goes on.
                funcoes::Alerta(c.mensagem);
            }
        }
        const auto r = m_trabalhador.Executar<ResultadoTransporte>([](GerenciaTransporte& m) { return m.StatusServico(); });
        // With no result the label keeps its previous text.
        if (r) m_status->setText(r->mensagem);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    m_botao->setText(QStringLiteral("Clique Aqui para Verificar o Serviço"));
    m_botao->setEnabled(true);
}

}  // namespace transportdesk
