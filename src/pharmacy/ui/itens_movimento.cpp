#include "pharmacy/ui/itens_movimento.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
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
    QSqlQuery q(f.Banco());
    funcoes::Executa(q, QStringLiteral("SELECT codigo_barra, nrm, descricao, classe_terapeutica, apresentacao, un FROM inventario "
                                       "WHERE codigo_barra = :nCod ORDER BY pk LIMIT 1"),
                     {{QStringLiteral(":nCod"), codigo.toLongLong()}});
    if (!q.next()) return;
    f.Definir(QStringLiteral("nrm"), q.value(1).toString());
    f.Definir(QStringLiteral("nome_produto"), q.value(2).toString());
    f.Definir(QStringLiteral("classe_terapeutica"), q.value(3).toString());
    f.Definir(QStringLiteral("apresentacao"), q.value(4).toString());
    f.Definir(QStringLiteral("un"), q.value(5).toString());
}

// The sale item's lot: the stock line of the registry number and lot brings its identification; a
// quantity above the line's stock is refused early (the posting checks again under its lock).
void saidaAoDigitar(ItensMovimento& f, const QString& coluna)
{
    const QString nrm = f.Texto(QStringLiteral("nrm")).trimmed();
    const QString lote = f.Texto(QStringLiteral("lote")).trimmed();
    if (coluna == QLatin1String("lote") && !lote.isEmpty()) {
        QSqlQuery q(f.Banco());
        funcoes::Executa(q, QStringLiteral("SELECT descricao, apresentacao, un, classe_terapeutica FROM inventario "
                                           "WHERE nrm = :nN AND lote = :nL"),
                         {{QStringLiteral(":nN"), nrm}, {QStringLiteral(":nL"), lote}});
        if (!q.next()) {
            funcoes::Aviso(QStringLiteral("O lote não foi encontrado !"));
            f.Definir(QStringLiteral("lote"), QString());
            f.Focar(QStringLiteral("lote"));
            return;
        }
        f.Definir(QStringLiteral("descricao"), q.value(0).toString());
        f.Definir(QStringLiteral("apresentacao"), q.value(1).toString());
        f.Definir(QStringLiteral("un"), q.value(2).toString());
        if (q.value(3).toInt() == 1 && f.Texto(QStringLiteral("uso_prolongado")).isEmpty())
            f.Definir(QStringLiteral("uso_prolongado"), QStringLiteral("N"));
    }
    if (coluna == QLatin1String("qtd") || coluna == QLatin1String("lote")) {
        const QString t = f.Texto(QStringLiteral("qtd")).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.isEmpty() || lote.isEmpty()) return;
        bool ok = false;
        const Decimal qtd = Decimal::fromString(t, &ok);
        const Decimal estoque = Decimal::fromString(
            funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(SUM(quantidade), 0) FROM inventario WHERE nrm = :nN AND lote = :nL"),
                              {{QStringLiteral(":nN"), nrm}, {QStringLiteral(":nL"), lote}}, f.Banco())
                .toString());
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
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT pk, %1 FROM %2 WHERE lancamento = :pL ORDER BY pk")
                            .arg(cols.join(QStringLiteral(", ")), QString::fromLatin1(Descricao(d_.tipo).tabelaItens)),
                     {{QStringLiteral(":pL"), lancamento_}});
    while (q.next()) {
        const int r = grade_->rowCount();
        grade_->insertRow(r);
        for (int c = 0; c < int(d_.colunas.size()); ++c) {
            const QVariant v = q.value(c + 1);
            auto* it = new QTableWidgetItem(v.isNull() ? QString()
                                            : d_.colunas[size_t(c)].tipo == CI::Data
                                                ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                : v.toString());
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == 0) it->setData(Qt::UserRole, q.value(0).toInt());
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
    QStringList cols{QStringLiteral("lancamento")}, marcas{QStringLiteral(":p0")};
    funcoes::Parametros p{{QStringLiteral(":p0"), lancamento_}};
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
        const QString marca = QStringLiteral(":p%1").arg(i + 1);
        cols << c.coluna;
        marcas << (c.tipo == CI::Numero ? QStringLiteral("CAST(%1 AS NUMERIC)").arg(marca) : marca);
        p.push_back({marca, v});
    }
    try {
        funcoes::EmTransacao(db_, [&] {
            // the movement is still unposted, held against a posting meanwhile
            const QVariant l = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(lancado, 'N') FROM %1 WHERE lancamento = :pL FOR UPDATE")
                                                     .arg(QString::fromLatin1(Descricao(d_.tipo).tabela)),
                                                 {{QStringLiteral(":pL"), lancamento_}}, db_);
            if (l.toString() != QLatin1String("N")) throw ERecusaLivro(kMsgAlteradoOutraEstacao);
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QString::fromLatin1(Descricao(d_.tipo).tabelaItens), cols.join(QStringLiteral(", ")),
                                         marcas.join(QStringLiteral(", "))),
                                p, db_);
        });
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
        funcoes::EmTransacao(db_, [&] {
            const QVariant l = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(lancado, 'N') FROM %1 WHERE lancamento = :pL FOR UPDATE")
                                                     .arg(QString::fromLatin1(Descricao(d_.tipo).tabela)),
                                                 {{QStringLiteral(":pL"), lancamento_}}, db_);
            if (l.toString() != QLatin1String("N")) throw ERecusaLivro(kMsgAlteradoOutraEstacao);
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE pk = :pPK AND lancamento = :pL")
                                    .arg(QString::fromLatin1(Descricao(d_.tipo).tabelaItens)),
                                {{QStringLiteral(":pPK"), pk}, {QStringLiteral(":pL"), lancamento_}}, db_);
        });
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
