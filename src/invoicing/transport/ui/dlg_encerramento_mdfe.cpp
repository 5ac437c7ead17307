/*
 * Asks where and when an MDF-e's trip ended, and hands back a date and a municipality code.
 * Perguntar runs the dialog modally and reads Local() only after it was accepted, while the dialog
 * still exists on the stack. Choosing a state refills the municipality list through Municipios(),
 * where a name carries its code as item data, and Local() turns the typed or picked name back into
 * that code. accept() lets the dialog close only when RecusaEncerramento has nothing to say
 * against the answer.
 */
#include "invoicing/transport/ui/dlg_encerramento_mdfe.h"

#include "shell/mensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace transportdesk {

TDlgEncerramentoMDFe::TDlgEncerramentoMDFe(QSqlDatabase db, const LocalEncerramento& proposto, QWidget* parent)
    : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Encerramento do MDF-e"));
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_data = new QDateEdit(proposto.data.isValid() ? proposto.data : QDate::currentDate(), this);
    m_data->setObjectName(QStringLiteral("data_encerramento"));
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_data->setCalendarPopup(true);
    m_data->setMaximumDate(QDate::currentDate());
    m_uf = new QComboBox(this);
    m_uf->setObjectName(QStringLiteral("uf_encerramento"));
    m_uf->addItem(QString());
    m_uf->addItems(EstadosEncerramento(db));
    m_municipio = new QComboBox(this);
    m_municipio->setObjectName(QStringLiteral("municipio_encerramento"));
    // a municipality's name has blanks: typed, completed from the list
    m_municipio->setEditable(true);
    m_municipio->setInsertPolicy(QComboBox::NoInsert);
    m_municipio->setMinimumWidth(300);
    form->addRow(QStringLiteral("Data do Encerramento"), m_data);
    form->addRow(QStringLiteral("UF do Encerramento"), m_uf);
    form->addRow(QStringLiteral("Município do Encerramento"), m_municipio);
    raiz->addLayout(form);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("Encerrar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    raiz->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_uf, &QComboBox::currentIndexChanged, this, [this] { Municipios(); });
    if (proposto.codigoMunicipio > 0) {
        // Setting the state fires currentIndexChanged, so Municipios() has filled the list before
        // the code is looked up in it; the connection above must already be made. A state that is
        // not found gives -1, which max turns into 0, the blank item.
        m_uf->setCurrentIndex(std::max(0, m_uf->findText(EstadoDoMunicipio(db, proposto.codigoMunicipio))));
        m_municipio->setCurrentIndex(std::max(0, m_municipio->findData(proposto.codigoMunicipio)));
    }
    m_data->setFocus();
}

void TDlgEncerramentoMDFe::Municipios()
{
    m_municipio->clear();
    m_municipio->addItem(QString());
    if (m_uf->currentText().isEmpty()) return;
    for (const auto& [codigo, nome] : MunicipiosDoEstado(m_db, m_uf->currentText())) m_municipio->addItem(nome, codigo);
}

LocalEncerramento TDlgEncerramentoMDFe::Local() const
{
    LocalEncerramento l;
    l.data = m_data->date();
    const QString texto = m_municipio->currentText().trimmed();
    // MatchFixedString ignores case but wants the whole name, so a partly typed one gives -1 and
    // then code 0. Empty text is kept out first because it would match the blank item at the top
    // of the list.
    const int i = texto.isEmpty() ? -1 : m_municipio->findText(texto, Qt::MatchFixedString);
    l.codigoMunicipio = i >= 0 ? m_municipio->itemData(i).toInt() : 0;
    return l;
}

void TDlgEncerramentoMDFe::accept()
{
    // the question stays open on a place or date the closing would refuse
    if (const QString recusa = RecusaEncerramento(Local(), QDate()); !recusa.isEmpty()) {
        funcoes::Alerta(recusa);
        (Local().codigoMunicipio == 0 ? static_cast<QWidget*>(m_municipio) : m_data)->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<LocalEncerramento> TDlgEncerramentoMDFe::Perguntar(QSqlDatabase db, const LocalEncerramento& proposto, QWidget* parent)
{
    TDlgEncerramentoMDFe d(db, proposto, parent);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.Local();
}

}  // namespace transportdesk
