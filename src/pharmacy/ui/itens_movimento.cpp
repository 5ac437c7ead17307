#include "pharmacy/ui/itens_movimento.h"

#include "pharmacy/livro/itens_livro.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace farmacia::ui {

using CI = ColunaItem;

namespace {

// The stock line's identification into the new entry item, by the product code typed.
void entradaAoDigitar(ItensMovimento& f, const QString& coluna)
{
    if (coluna != QLatin1String("codigo_barra")) return;
    const QString codigo = f.Texto(coluna).trimmed();
    if (codigo.isEmpty()) return;
    const auto l = LinhaInventarioDoCodigo(f.Banco(), codigo.toLongLong());
    if (!l) return;
    f.Definir(QStringLiteral("nrm"), l->nrm);
    f.Definir(QStringLiteral("nome_produto"), l->descricao);
    f.Definir(QStringLiteral("classe_terapeutica"), l->classeTerapeutica);
    f.Definir(QStringLiteral("apresentacao"), l->apresentacao);
    f.Definir(QStringLiteral("un"), l->un);
}

// The sale item's lot: the stock line of the registry number and lot brings its identification; a
// quantity above the line's stock is refused early (the posting checks again under its lock).
void saidaAoDigitar(ItensMovimento& f, const QString& coluna)
{
    const QString nrm = f.Texto(QStringLiteral("nrm")).trimmed();
    const QString lote = f.Texto(QStringLiteral("lote")).trimmed();
    if (coluna == QLatin1String("lote") && !lote.isEmpty()) {
        const auto l = LinhaInventarioDoLote(f.Banco(), nrm, lote);
        if (!l) {
            funcoes::Aviso(QStringLiteral("O lote não foi encontrado !"));
            f.Definir(QStringLiteral("lote"), QString());
            f.Focar(QStringLiteral("lote"));
            return;
        }
        f.Definir(QStringLiteral("descricao"), l->descricao);
        f.Definir(QStringLiteral("apresentacao"), l->apresentacao);
        f.Definir(QStringLiteral("un"), l->un);
        if (l->classeTerapeutica == 1 && f.Texto(QStringLiteral("uso_prolongado")).isEmpty())
            f.Definir(QStringLiteral("uso_prolongado"), QStringLiteral("N"));
    }
    if (coluna == QLatin1String("qtd") || coluna == QLatin1String("lote")) {
        const QString t = f.Texto(QStringLiteral("qtd")).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.isEmpty() || lote.isEmpty()) return;
        bool ok = false;
        const Decimal qtd = Decimal::fromString(t, &ok);
        const Decimal estoque = EstoqueDoLote(f.Banco(), nrm, lote);
        if (ok && qtd > estoque) {
            funcoes::Alerta(QStringLiteral("Quantidade maior que a do inventario, impossivel prosseguir!"));
            f.Definir(QStringLiteral("qtd"), QString());
            f.Focar(QStringLiteral("qtd"));
        }
    }
}

}  // namespace

const DeclaracaoItens& ItensEntrada()
{
    static const DeclaracaoItens d{
        Movimento::Entrada,
        {{QStringLiteral("Código"), QStringLiteral("codigo_barra"), CI::Inteiro, true},
         {QStringLiteral("Nº Reg Medicamento"), QStringLiteral("nrm"), CI::Texto, true, 17},
         {QStringLiteral("Nome"), QStringLiteral("nome_produto"), CI::Texto, true, 60},
         {QStringLiteral("UN"), QStringLiteral("un"), CI::Inteiro, true},
         {QStringLiteral("QTD"), QStringLiteral("quantidade"), CI::Numero, true},
         {QStringLiteral("Lote"), QStringLiteral("lote"), CI::Texto, true},
         {QStringLiteral("Classe Terapeutica"), QStringLiteral("classe_terapeutica"), CI::Inteiro, true},
         {QStringLiteral("Validade"), QStringLiteral("validade"), CI::Data, true},
         {QStringLiteral("Apresentação"), QStringLiteral("apresentacao"), CI::Texto, true, 60}},
        {{QStringLiteral("nrm"), QStringLiteral("Nº Reg. medicamento não foi Preenchido!")},
         {QStringLiteral("un"), QStringLiteral("Unidade medida não foi Selecionada!")},
         {QStringLiteral("quantidade"), QStringLiteral("QTD não foi Preenchida!")},
         {QStringLiteral("lote"), QStringLiteral("Lote não foi Preenchido!")},
         {QStringLiteral("classe_terapeutica"), QStringLiteral("Classe Terapêutica não foi Selecionada!")},
         {QStringLiteral("validade"), QStringLiteral("Validade não foi Preenchida!")}},
        entradaAoDigitar};
    return d;
}

const DeclaracaoItens& ItensSaida()
{
    static const DeclaracaoItens d{
        Movimento::Venda,
        {{QStringLiteral("Nº Reg Medicamento"), QStringLiteral("nrm"), CI::Texto, true, 17},
         {QStringLiteral("Nome"), QStringLiteral("descricao"), CI::Texto, false, 60},
         {QStringLiteral("UN"), QStringLiteral("un"), CI::Inteiro, true},
         {QStringLiteral("QTD"), QStringLiteral("qtd"), CI::Numero, true},
         {QStringLiteral("Lote"), QStringLiteral("lote"), CI::Texto, true},
         {QStringLiteral("Uso Prolongado"), QStringLiteral("uso_prolongado"), CI::Texto, true, 1},
         {QStringLiteral("Apresentação"), QStringLiteral("apresentacao"), CI::Texto, false, 60}},
        {{QStringLiteral("nrm"), QStringLiteral("Reg. medicamento não foi Preenchido!")},
         {QStringLiteral("un"), QStringLiteral("Unidade medida não foi Selecionada!")},
         {QStringLiteral("lote"), QStringLiteral("Lote não foi Preenchido!")},
         {QStringLiteral("qtd"), QStringLiteral("QTD não foi Preenchida!")}},
        saidaAoDigitar};
    return d;
}

ItensMovimento::ItensMovimento(QSqlDatabase db, const DeclaracaoItens& declaracao, int lancamento, bool lancado,
                               const QString& titulo, QWidget* parent)
    : QDialog(parent), db_(db), d_(declaracao), lancamento_(lancamento), lancado_(lancado)
{
    setWindowTitle(titulo);
    auto* v = new QVBoxLayout(this);
    grade_ = new QTableWidget(0, int(d_.colunas.size()));
    QStringList rotulos;
    for (const CI& c : d_.colunas) rotulos << c.rotulo;
    grade_->setHorizontalHeaderLabels(rotulos);
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    v->addWidget(grade_, 1);
    auto* barra = new QHBoxLayout;
    incluir_ = new QPushButton(QStringLiteral(" &Incluir - [F2] "));
    excluir_ = new QPushButton(QStringLiteral("&Excluir - [F3] "));
    salvar_ = new QPushButton(QStringLiteral("&Salvar - [F7]"));
    abandonar_ = new QPushButton(QStringLiteral("[F8] - A&bandonar"));
    sair_ = new QPushButton(QStringLiteral("Sair"));
    sair_->setToolTip(QStringLiteral("Sair"));
    for (QPushButton* b : {incluir_, excluir_, salvar_, abandonar_}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    sair_->setAutoDefault(false);
    barra->addStretch();
    barra->addWidget(sair_);
    v->addLayout(barra);
    connect(incluir_, &QPushButton::clicked, this, &ItensMovimento::Incluir);
    connect(excluir_, &QPushButton::clicked, this, &ItensMovimento::Excluir);
    connect(salvar_, &QPushButton::clicked, this, &ItensMovimento::Salvar);
    connect(abandonar_, &QPushButton::clicked, this, &ItensMovimento::Abandonar);
    connect(sair_, &QPushButton::clicked, this, &ItensMovimento::Sair);
    connect(grade_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (definindo_ || novo_ < 0 || it->row() != novo_ || !d_.aoDigitar) return;
        d_.aoDigitar(*this, d_.colunas[size_t(it->column())].coluna);
    });
    resize(820, 360);
    carregar();
}

int ItensMovimento::indice(const QString& coluna) const
{
    for (size_t i = 0; i < d_.colunas.size(); ++i)
        if (d_.colunas[i].coluna == coluna) return int(i);
    return -1;
}

void ItensMovimento::carregar()
{
    definindo_ = true;
    novo_ = -1;
    grade_->setRowCount(0);
    QStringList cols;
    for (const CI& c : d_.colunas) cols << c.coluna;
    for (const ItemGravado& item : ItensDoMovimento(db_, d_.tipo, cols, lancamento_)) {
        const int r = grade_->rowCount();
        grade_->insertRow(r);
        for (int c = 0; c < int(d_.colunas.size()); ++c) {
            const QVariant& v = item.valores[c];
            auto* it = new QTableWidgetItem(v.isNull() ? QString()
                                            : d_.colunas[size_t(c)].tipo == CI::Data
                                                ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                : v.toString());
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == 0) it->setData(Qt::UserRole, item.pk);
            grade_->setItem(r, c, it);
        }
    }
    definindo_ = false;
    botoes();
}

void ItensMovimento::botoes()
{
    const bool incluindo = novo_ >= 0;
    incluir_->setEnabled(!incluindo && !lancado_);
    excluir_->setEnabled(!incluindo && !lancado_);
    salvar_->setEnabled(incluindo);
    abandonar_->setEnabled(incluindo);
    salvar_->setToolTip(incluindo ? QStringLiteral("Salvar inclusão do novo Registro") : QString());
}

bool ItensMovimento::Incluir()
{
    if (!incluir_->isEnabled()) return false;
    definindo_ = true;
    novo_ = grade_->rowCount();
    grade_->insertRow(novo_);
    for (int c = 0; c < int(d_.colunas.size()); ++c) {
        auto* it = new QTableWidgetItem;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (d_.colunas[size_t(c)].editavel) f |= Qt::ItemIsEditable;
        it->setFlags(f);
        grade_->setItem(novo_, c, it);
    }
    definindo_ = false;
    botoes();
    Focar(d_.tipo == Movimento::Entrada ? QStringLiteral("nrm") : QStringLiteral("nrm"));
    return true;
}

QString ItensMovimento::Texto(const QString& coluna) const
{
    const int c = indice(coluna);
    const QTableWidgetItem* it = novo_ >= 0 && c >= 0 ? grade_->item(novo_, c) : nullptr;
    return it ? it->text() : QString();
}

void ItensMovimento::Definir(const QString& coluna, const QString& texto)
{
    const int c = indice(coluna);
    if (novo_ < 0 || c < 0) return;
    const bool antes = definindo_;
    definindo_ = true;
    grade_->item(novo_, c)->setText(texto);
    definindo_ = antes;
}

void ItensMovimento::Focar(const QString& coluna)
{
    const int c = indice(coluna);
    if (novo_ >= 0 && c >= 0) grade_->setCurrentCell(novo_, c);
}

bool ItensMovimento::Salvar()
{
    if (novo_ < 0) return false;
    for (const auto& [coluna, mensagem] : d_.obrigatorias) {
        const QString t = Texto(coluna).trimmed();
        const CI& c = d_.colunas[size_t(indice(coluna))];
        if (t.isEmpty() || (c.tipo == CI::Inteiro && t.toLongLong() == 0 && coluna != QLatin1String("codigo_barra"))) {
            funcoes::Alerta(mensagem);
            Focar(coluna);
            return false;
        }
    }
    const QString recusaLote = RecusaLote(Texto(QStringLiteral("lote")).trimmed());
    if (!recusaLote.isEmpty()) {
        funcoes::Alerta(recusaLote);
        Focar(QStringLiteral("lote"));
        return false;
    }
    for (const CI& c : d_.colunas) {
        if (c.tipo != CI::Numero) continue;
        const QString recusa = RecusaQuantidade(Texto(c.coluna));
        if (recusa.isEmpty()) continue;
        funcoes::Alerta(recusa);
        Focar(c.coluna);
        return false;
    }
    std::vector<ValorItem> valores;
    for (size_t i = 0; i < d_.colunas.size(); ++i) {
        const CI& c = d_.colunas[i];
        QString t = Texto(c.coluna).trimmed();
        if (c.limite > 0) t = t.left(c.limite);
        QVariant v;
        bool ok = true;
        if (!t.isEmpty()) {
            switch (c.tipo) {
            case CI::Texto: v = t; break;
            case CI::Inteiro: v = t.toLongLong(&ok); break;
            case CI::Numero: {
                t.replace(QLatin1Char(','), QLatin1Char('.'));
                Decimal::fromString(t, &ok);
                v = t;
                break;
            }
            case CI::Data: {
                const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
                ok = d.isValid();
                v = d;
                break;
            }
            }
        }
        if (!ok) {
            funcoes::Alerta(QStringLiteral("Valor inválido para \"%1\": %2").arg(c.rotulo, t));
            Focar(c.coluna);
            return false;
        }
        valores.push_back({c.coluna, v, c.tipo == CI::Numero});
    }
    try {
        IncluirItem(db_, d_.tipo, lancamento_, valores);
    } catch (const ERecusaLivro& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
        lancado_ = true;
        carregar();
        return false;
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
        return false;
    }
    carregar();
    return true;
}

void ItensMovimento::Abandonar()
{
    if (novo_ < 0) return;
    carregar();
}

bool ItensMovimento::Excluir()
{
    if (!excluir_->isEnabled()) return false;
    const QTableWidgetItem* it = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), 0) : nullptr;
    const int pk = it ? it->data(Qt::UserRole).toInt() : 0;
    if (pk <= 0) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return false;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    try {
        ExcluirItem(db_, d_.tipo, lancamento_, pk);
    } catch (const ERecusaLivro& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
        lancado_ = true;
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
    carregar();
    return true;
}

bool ItensMovimento::Sair()
{
    if (novo_ >= 0) {
        funcoes::Alerta(QStringLiteral("Não Foi Possível Executar A Operação Pois Existe uma inclusão que Está Em Andamento !"));
        return false;
    }
    accept();
    return true;
}

void ItensMovimento::reject()
{
    if (novo_ >= 0) {
        Sair();
        return;
    }
    QDialog::reject();
}

void ItensMovimento::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: Incluir(); return;
    case Qt::Key_F3: Excluir(); return;
    case Qt::Key_F7: Salvar(); return;
    case Qt::Key_F8: Abandonar(); return;
    default: QDialog::keyPressEvent(e);
    }
}

}  // namespace farmacia::ui
