/*
 * Gives the form a widget with one kind of the note's rows: the registered factory is asked first,
 * and a read-only grid stands in when there is none or it returns null. That grid edits nothing
 * itself. Inclusion and exclusion go to the note, after which the whole grid is read again and
 * aoAlterar is called, in that order, so the form's totals are worked out with the new rows
 * already on screen. Both do nothing until DefinirEdicao has turned editing on.
 */
#include "invoicing/emissao/ui/painel_itens_nfe.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace nfeemissao {

namespace {

// A function-local static is built at its first use, so a registration made while other statics
// are still being initialised finds it ready.
FabricaPainelItensNFe& fabricaPainelItens()
{
    static FabricaPainelItensNFe f;
    return f;
}

// The plain list of the note's rows of one kind, with "[F2] - Incluir" and "[F3] - Excluir".
class ListaItensNFe : public PainelItensNFe {
public:
    // The note is kept by reference and must outlive the panel.
    ListaItensNFe(NotaNFe& nota, QString tipo, QWidget* parent) : PainelItensNFe(parent), m_nota(nota), m_tipo(std::move(tipo))
    {
        auto* raiz = new QVBoxLayout(this);
        m_grade = new QTableWidget(this);
        m_grade->setColumnCount(6);
        m_grade->setHorizontalHeaderLabels({QStringLiteral("Seq."), QStringLiteral("Código"), QStringLiteral("Produto"),
                                            QStringLiteral("QTD"), QStringLiteral("Valor Un."), QStringLiteral("Total")});
        m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grade->horizontalHeader()->setStretchLastSection(true);
        raiz->addWidget(m_grade);
        auto* botoes = new QHBoxLayout;
        m_incluir = new QPushButton(QStringLiteral("[F2] - Incluir"), this);
        m_excluir = new QPushButton(QStringLiteral("[F3] - Excluir"), this);
        botoes->addWidget(m_incluir);
        botoes->addWidget(m_excluir);
        botoes->addStretch();
        raiz->addLayout(botoes);
        connect(m_incluir, &QPushButton::clicked, this, [this] { Incluir(); });
        connect(m_excluir, &QPushButton::clicked, this, [this] { Excluir(); });
        // Comes last because it touches both buttons; the panel starts out browsing.
        DefinirEdicao(false);
    }

    void Carregar() override
    {
        // m_pks and the grid are emptied and filled together: entry r is the key of grid row r,
        // which Excluir relies on.
        m_pks.clear();
        m_grade->setRowCount(0);
        if (!m_nota.Numero())
            return;
        for (const LinhaItemNFe& l : m_nota.Itens(m_tipo)) {
            const int r = m_grade->rowCount();
            m_grade->insertRow(r);
            m_pks.push_back(l.pk);
            // The sequence is the position on screen, not a stored number: with row 2 of 3
            // excluded, the old third row shows 2.
            m_grade->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            int c = 1;
            for (const QString* v : {&l.codigo, &l.nome, &l.qtd, &l.valorUn, &l.valorTotal})
                m_grade->setItem(r, c++, new QTableWidgetItem(*v));
        }
    }
    void DefinirEdicao(bool editando) override
    {
        m_editando = editando;
        m_incluir->setEnabled(editando);
        m_excluir->setEnabled(editando);
    }
    bool PodeIncluir() const override { return m_incluir->isEnabled(); }
    bool PodeExcluir() const override { return m_excluir->isEnabled(); }
    void Incluir() override
    {
        if (!m_editando)
            return;
        // Just the uncertain outcome is handled here; another exception leaves Incluir before the
        // reload and before aoAlterar.
        try {
            m_nota.IncluirItem(m_tipo);
        } catch (const funcoes::EDesfechoIncerto& e) {
            // a line that may stand is never told failed: included again, it would stand twice (the
            // lines not read again over the fallen connection)
            funcoes::Erro(funcoes::MensagemDesfechoIncerto(
                              {m_tipo == QLatin1String("S") ? QStringLiteral("o serviço era incluído")
                                                            : QStringLiteral("o produto era incluído"),
                               QStringLiteral("a linha foi incluída na nota"), QStringLiteral("os itens da nota (aberta de novo)"),
                               QStringLiteral("incluir de novo"), {}}) +
                          u'\r' + funcoes::MensagemErroUsuario(e));
            return;
        }
        Carregar();
        // Puts the cursor on the last row of the reloaded grid.
        m_grade->setCurrentCell(m_grade->rowCount() - 1, 1);
        if (aoAlterar)
            aoAlterar();
    }
    void Excluir() override
    {
        const int r = m_grade->currentRow();
        // currentRow is -1 when no cell is current, and the upper bound keeps the index inside
        // m_pks.
        if (!m_editando || r < 0 || r >= int(m_pks.size()))
            return;
        if (!funcoes::Pergunta(m_tipo == QLatin1String("S") ? QStringLiteral("Deseja excluir este serviço?")
                                                            : QStringLiteral("Deseja excluir este produto?")))
            return;
        m_nota.ExcluirItem(m_pks[size_t(r)]);
        Carregar();
        if (aoAlterar)
            aoAlterar();
    }

private:
    NotaNFe& m_nota;
    QString m_tipo;
    QTableWidget* m_grade;
    QPushButton* m_incluir;
    QPushButton* m_excluir;
    std::vector<qint64> m_pks;
    bool m_editando = false;
};

}  // namespace

void RegistrarPainelItensNFe(FabricaPainelItensNFe fabrica) { fabricaPainelItens() = std::move(fabrica); }

PainelItensNFe* CriarPainelItensNFe(NotaNFe& nota, const QString& tipo, QWidget* parent)
{
    // The factory may decline a kind by returning null, and the plain list then takes its place.
    if (fabricaPainelItens())
        if (PainelItensNFe* p = fabricaPainelItens()(nota, tipo, parent))
            return p;
    return new ListaItensNFe(nota, tipo, parent);
}

}  // namespace nfeemissao
