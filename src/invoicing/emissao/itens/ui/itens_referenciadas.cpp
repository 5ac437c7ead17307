/*
 * Lets the user keep the list of access keys a note refers to, and runs the import button of the
 * item page. The table mirrors the rows last read from the database, index for index, so a table
 * row finds the code to delete; an accepted addition or a deletion is followed by a new read. A
 * key reaches the database through the text field, whether typed or filled by a search, and is
 * judged by AdicionarReferenciada, which answers with a message. With a note number of zero or
 * less the list stays empty and searching and adding do nothing.
 */
#include "invoicing/emissao/itens/ui/itens_referenciadas.h"

#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nfeitens {

// The key generator and the search executor start with the program's own and can be replaced later
// by the setters.
PaginaReferenciadasNFe::PaginaReferenciadasNFe(QSqlDatabase db, int loja, qint64 numero, QWidget* parent)
    : QWidget(parent), m_db(db), m_nota{loja, numero}, m_geraChave(GeraChavePrograma()), m_pesquisa(ExecutorPesquisaShell(db, this))
{
    auto* raiz = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Pesquisar por"), this));
    m_nfe = new QRadioButton(QStringLiteral("NFe"), this);
    m_cfe = new QRadioButton(QStringLiteral("CFe"), this);
    m_nfe->setChecked(true);
    linha->addWidget(m_nfe);
    linha->addWidget(m_cfe);
    m_chave = new QLineEdit(this);
    m_chave->setMaxLength(50);
    auto* pesquisar = new QPushButton(QStringLiteral("..."), this);
    m_adicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    auto* excluir = new QPushButton(QStringLiteral("Excluir"), this);
    linha->addWidget(m_chave, 1);
    linha->addWidget(pesquisar);
    linha->addWidget(m_adicionar);
    linha->addWidget(excluir);
    raiz->addLayout(linha);
    m_lista = new QTableWidget(0, 1, this);
    m_lista->setHorizontalHeaderLabels({QStringLiteral("Chave de Acesso")});
    m_lista->horizontalHeader()->setStretchLastSection(true);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    raiz->addWidget(m_lista);
    connect(pesquisar, &QPushButton::clicked, this, &PaginaReferenciadasNFe::Pesquisar);
    connect(m_adicionar, &QPushButton::clicked, this, &PaginaReferenciadasNFe::Adicionar);
    connect(excluir, &QPushButton::clicked, this, &PaginaReferenciadasNFe::ExcluirAtual);
    // Must come last, since it writes into m_lista.
    Recarregar();
}

void PaginaReferenciadasNFe::Recarregar()
{
    m_chaves = m_nota.numero > 0 ? ListaReferenciadas(m_db, m_nota) : std::vector<ChaveReferenciada>{};
    m_lista->setRowCount(static_cast<int>(m_chaves.size()));
    for (size_t i = 0; i < m_chaves.size(); ++i) m_lista->setItem(static_cast<int>(i), 0, new QTableWidgetItem(m_chaves[i].chave));
}

void PaginaReferenciadasNFe::Pesquisar()
{
    if (m_nota.numero <= 0) return;
    const bool cfe = m_cfe->isChecked();
    // One flag picks both the search and the result column read below; the two must agree, as each
    // search names its key column differently.
    const std::optional<QVariantMap> r = m_pesquisa(cfe ? PesquisaCfe() : PesquisaReferenciada());
    if (!r) return;
    m_chave->setText(r->value(cfe ? QStringLiteral("chave_cfe") : QStringLiteral("chave_nfe")).toString());
    m_adicionar->setFocus();
}

void PaginaReferenciadasNFe::Adicionar()
{
    if (m_nota.numero <= 0) return;
    const ResultadoReferenciada r = AdicionarReferenciada(m_db, m_nota, m_chave->text(), m_geraChave);
    // An empty message means the key was accepted. Otherwise the typed text stays in the field to
    // be corrected.
    if (!r.mensagem.isEmpty()) {
        UFuncoesMensagens::Alerta(r.mensagem);
        m_chave->setFocus();
        return;
    }
    m_chave->clear();
    Recarregar();
}

void PaginaReferenciadasNFe::ExcluirAtual()
{
    const int linha = m_lista->currentRow();
    // currentRow is -1 when no row is current.
    if (linha < 0 || linha >= static_cast<int>(m_chaves.size())) return;
    if (!UFuncoesMensagens::Pergunta(QStringLiteral("Deseja excluir a chave referenciada selecionada?"))) return;
    ExcluirReferenciada(m_db, m_nota.loja, m_chaves[static_cast<size_t>(linha)].codigo);
    Recarregar();
    m_chave->setFocus();
}

// The file is chosen before the button changes, so an exception from `escolher` leaves it
// untouched; one from `importar` is rethrown after the button is restored.
bool ImportarXmlTxtBotao(QPushButton* botao, const std::function<QString()>& escolher,
                         const std::function<bool(const QString&)>& importar)
{
    const QString arquivo = escolher();
    const QString legenda = QStringLiteral("Importar XML ou TXT");
    botao->setText(QStringLiteral("Importando..."));
    botao->setEnabled(false);
    bool ok = false;
    try {
        ok = importar(arquivo);
    } catch (...) {
        botao->setText(legenda);
        botao->setEnabled(true);
        throw;
    }
    botao->setText(legenda);
    botao->setEnabled(true);
    return ok;
}

}  // namespace nfeitens
