/*
 * Shows, read-only, what a consultation of one CT-e or MDF-e brought back. The constructor lays
 * everything out from a SituacaoConsultada the caller has already filled, so the dialog consults
 * nothing itself and needs that structure only while it is being built.
 */
#include "invoicing/transport/ui/frm_consulta_transporte.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace transportdesk {

TFrmConsultaTransporte::TFrmConsultaTransporte(const Descritor& d, int numero, const SituacaoConsultada& s, QWidget* parent)
    : QDialog(parent)
{
    const bool cte = d.documento == Documento::CTe;
    setWindowTitle(cte ? QStringLiteral("Consulta CTe") : QStringLiteral("Consulta MDFe"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel((cte ? QStringLiteral("SITUAÇÃO DO CTE Nº ") : QStringLiteral("SITUAÇÃO DO MDFe Nº ")) + QString::number(numero), this));
    auto* f = new QFormLayout;
    const auto campo = [&](const QString& rotulo, const QString& valor) {
        auto* e = new QLineEdit(valor, this);
        e->setReadOnly(true);
        // The caption doubles as the object name, so a field can be found as CHAVE or STATUS;
        // rewording a caption changes that name too.
        e->setObjectName(rotulo);
        f->addRow(rotulo, e);
    };
    campo(QStringLiteral("CHAVE"), s.chave);
    campo(QStringLiteral("PROTOCOLO"), s.protocolo);
    // A cStat of 0 leaves the field empty instead of showing a zero with no reason.
    campo(QStringLiteral("STATUS"), s.cStat ? QStringLiteral("%1 - %2").arg(s.cStat).arg(s.motivo) : QString());
    // A refusal, when there is one, takes the place of the message.
    campo(QStringLiteral("MENSAGEM"), s.recusa.isEmpty() ? s.mensagem : s.recusa);
    campo(QStringLiteral("DT RECEBTO"), s.recebimento);
    l->addLayout(f);
    l->addWidget(new QLabel(cte ? QStringLiteral("EVENTOS REGISTRADOS PARA ESTE CTE") : QStringLiteral("EVENTOS REGISTRADOS PARA ESTE MDFe"),
                            this));
    auto* eventos = new QPlainTextEdit(s.eventos.join(QLatin1Char('\n')), this);
    eventos->setReadOnly(true);
    eventos->setObjectName(QStringLiteral("eventos"));
    l->addWidget(eventos, 1);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    l->addWidget(sair);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 420);
}

}  // namespace transportdesk
