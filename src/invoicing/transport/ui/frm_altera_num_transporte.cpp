/*
 * Shows the highest transport number in use and lets the user set another as the base of the next
 * document. The constructor reads that number for the descriptor's document, CT-e or MDF-e, and
 * picks the captions to suit. Confirmar() parses the field, hands the value and the two callbacks
 * to AlterarNumeracaoTransporte, and closes the window only when the answer says the numbering was
 * changed.
 */
#include "invoicing/transport/ui/frm_altera_num_transporte.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace transportdesk {

// The descriptor is held by reference, so it must outlive the window; the connection and the
// callbacks are held by value.
TFrmAlteraNumTransporte::TFrmAlteraNumTransporte(const Descritor& d, QSqlDatabase db, Direito direito, Registrar registrar,
                                                 QWidget* parent)
    : QWidget(parent), m_d(d), m_db(std::move(db)), m_direito(std::move(direito)), m_registrar(std::move(registrar))
{
    const bool cte = d.documento == Documento::CTe;
    setWindowTitle(cte ? QStringLiteral("Alterar Numeração inicial Cte") : QStringLiteral("Alterar Numeração inicial MDFe"));
    auto* l = new QVBoxLayout(this);
    if (!cte) l->addWidget(new QLabel(QStringLiteral("Alterar Númeração Mdfe"), this));
    l->addWidget(new QLabel(cte ? QStringLiteral("Númeração Atual da Cte") : QStringLiteral("Númeração Atual da MDfe"), this));
    int maior = 0;
    try {
        maior = MaiorNumeroTransporte(m_db, d);
    } catch (const std::exception&) {
        // shown as 0, as before any document
    }
    m_valor = new QLineEdit(QString::number(maior), this);
    l->addWidget(m_valor);
    l->addWidget(new QLabel(QStringLiteral("Se Alterar esse valor irá alterar o próximo"), this));
    l->addWidget(new QLabel(cte ? QStringLiteral("CTe a ser Emitido, com o Valor atual + 1")
                                : QStringLiteral("MDFe a ser Emitido, com o Valor atual + 1"),
                            this));
    auto* b = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(confirmar, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { close(); });
    // Enter in the field only moves to the confirm button, so changing the numbering takes a
    // second key press.
    connect(m_valor, &QLineEdit::returnPressed, confirmar, [confirmar] { confirmar->setFocus(); });
    m_valor->setFocus();
    m_valor->selectAll();
}

void TFrmAlteraNumTransporte::Confirmar()
{
    bool ok = false;
    // Empty, non-numeric or too large text leaves ok false and stops before the sequence is
    // touched; blanks around the number are accepted.
    const int valor = m_valor->text().trimmed().toInt(&ok);
    if (!ok) {
        funcoes::Erro(QStringLiteral("'%1' não é um número inteiro válido.").arg(m_valor->text()));
        return;
    }
    try {
        const NumeracaoTransporte r = AlterarNumeracaoTransporte(m_db, m_d, valor, m_direito, m_registrar);
        if (r.alterada) {
            funcoes::Aviso(r.mensagem);
            close();
        } else {
            funcoes::Alerta(r.mensagem);
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

}  // namespace transportdesk
