/*
 * Keeps the daily sheets of a fuel movement book (LMC) and lays the book out for printing. A sheet
 * is a FolhaLMC, a map from column name to value, and colunasLMC gives the names that reading and
 * saving share. While a sheet is edited, escolherProdutoLMC brings values over from the product's
 * earlier sheets and recalcularLMC refreshes the cells that depend on a changed one; on saving,
 * valorGravadoLMC turns typed text into what the table takes. livroLMC prints rows with these same
 * column names, such as those of lerLMC, between an opening and a closing term.
 */
#include "lmc.h"

#include "reports/consulta.h"
#include "reports/declaracao.h"

#include "platform/report/mascara.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlQuery>

#include <set>

namespace relatorios_movimento {

namespace {

using report::Alinhamento;
using report::Banda;
using report::Fonte;
using report::PapelBanda;

// Gives the names of a numbered column family, counted from 1: "vendido_bico_" with 3 gives
// vendido_bico_1, vendido_bico_2 and vendido_bico_3.
QStringList numeradas(const QString& prefixo, int ate)
{
    QStringList r;
    for (int i = 1; i <= ate; ++i) r << prefixo + QString::number(i);
    return r;
}

// "1.234,5", "1234.5" or "" as a number (empty: none).
std::optional<Decimal> numeroLMC(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    // A Decimal read from the database is taken as it is, without a trip through text.
    if (v.typeId() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    return relatorios::lerDecimal(v.toString());
}

// A cell that is absent, null or without a number counts as 0, so the sums also work on a
// half-filled sheet.
Decimal zeroSeVazio(const FolhaLMC& f, const QString& c) { return numeroLMC(f.value(c)).value_or(Decimal()); }

// Text of a calculated number as its column shows it: no decimals for the whole-number columns,
// otherwise two. So 1500 becomes "1500" in estoque_abertura and "1500.00" in conciliacao_total.
QString textoNumeroLMC(const QString& coluna, const Decimal& d)
{
    return colunaInteiraLMC(coluna) ? d.toString(0) : d.toString(2);
}

// Replaces destino with the sum of parcelas; the cells added are left untouched. Tanks of 1000,
// 500 and 250 with three empty ones give "1750" in estoque_abertura.
void somar(FolhaLMC& f, const QStringList& parcelas, const QString& destino)
{
    Decimal s;
    for (const QString& c : parcelas) s += zeroSeVazio(f, c);
    f[destino] = textoNumeroLMC(destino, s);
}

// A value as the table takes it: empty text is none, a typed number with its decimal point, the day
// as a date.
QVariant valorGravadoLMC(const QString& coluna, const QVariant& v)
{
    // A null that still has a type is returned, so an empty cell is stored as null.
    if (v.isNull()) return QVariant(QMetaType(QMetaType::QString));
    if (coluna == QLatin1String("data_movimento")) {
        if (v.typeId() == QMetaType::QDate) return v;
        // A typed day is read as dd/MM/yyyy only; a text that is no such calendar day, like 31/02
        // of any year, becomes a null date.
        const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    // These columns hold free text, so they must leave before the numeric conversion below, which
    // would not keep them as typed. Text that is not blank is stored with its spaces.
    if (coluna == QLatin1String("nome_produto") || coluna == QLatin1String("observacoes") || coluna.startsWith(QLatin1String("recebido_obs_"))) {
        const QString t = v.toString();
        return t.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
    }
    // Stored with three decimals, or none in a whole-number column: "1234.5" becomes "1234.500"
    // for vendido_abertura_1. A cell without a number becomes null, not 0.
    const std::optional<Decimal> n = numeroLMC(v);
    return n ? QVariant(n->toString(colunaInteiraLMC(coluna) ? 0 : 3)) : QVariant(QMetaType(QMetaType::QString));
}

}  // namespace

// Built once, on the first call, and shared by reference afterwards. The names serve both as SQL
// columns and as FolhaLMC keys: lerLMC selects them in this order, while incluirLMC and alterarLMC
// ignore keys that are not here. A new column must be in this list to be read and saved, and in
// folhaLMC to be printed.
const QStringList& colunasLMC()
{
    static const QStringList c = [] {
        QStringList r{QStringLiteral("numero"), QStringLiteral("data_movimento"), QStringLiteral("codigo_produto"), QStringLiteral("nome_produto"),
                      QStringLiteral("preco_vista"), QStringLiteral("preco_prazo")};
        r << numeradas(QStringLiteral("abertura_tanque"), 6) << numeradas(QStringLiteral("abertura_qtd_tanque"), 6) << QStringLiteral("estoque_abertura");
        for (const char* p : {"recebido_nota_", "recebido_obs_", "recebido_tanque_descarga_", "recebido_volume_"})
            r << numeradas(QString::fromLatin1(p), 4);
        r << QStringLiteral("recebido_total") << QStringLiteral("recebido_volume_disponivel");
        for (const char* p : {"vendido_tanque_", "vendido_bico_", "vendido_fechamento_", "vendido_abertura_", "vendido_afericoes_", "vendido_vendas_bico_"})
            r << numeradas(QString::fromLatin1(p), 9);
        for (const char* p : {"fechamento_vendas_dia", "fechamento_estoque_escritural", "fechamento_estoque_fechamento", "fechamento_valor_vendas",
                              "fechamento_valor_acumulado", "fechamento_perdas_sobras"})
            r << QString::fromLatin1(p);
        r << numeradas(QStringLiteral("fechamento_tanque"), 6) << numeradas(QStringLiteral("fechamento_conciliacao_tanque"), 6)
          << QStringLiteral("observacoes") << QStringLiteral("conciliacao_total");
        return r;
    }();
    return c;
}

// Decides by name whether a column holds whole numbers; textoNumeroLMC and valorGravadoLMC take
// their decimals from it. Prefixes match from the start of the name, so abertura_ covers the tank
// openings but not vendido_abertura_1, which keeps its decimals.
bool colunaInteiraLMC(const QString& c)
{
    return c.startsWith(QLatin1String("abertura_")) || c == QLatin1String("estoque_abertura") || c.startsWith(QLatin1String("recebido_nota_")) ||
           c.startsWith(QLatin1String("recebido_tanque_")) || c.startsWith(QLatin1String("recebido_volume")) || c == QLatin1String("recebido_total") ||
           c.startsWith(QLatin1String("vendido_tanque_")) || c.startsWith(QLatin1String("vendido_bico_")) ||
           c.startsWith(QLatin1String("fechamento_tanque")) || c.startsWith(QLatin1String("fechamento_conciliacao_tanque")) ||
           c == QLatin1String("numero") || c == QLatin1String("codigo_produto");
}

// Refreshes the cells that depend on c after c has changed in f; a column that feeds no other
// changes nothing. Two of the sums call it again for their own result, and that second call stops
// at recebido_volume_disponivel, so the recursion is one level deep. Tanks of 5000 and 3000 give
// an opening stock of 8000, and with 2000 received the available volume becomes 10000.
void recalcularLMC(FolhaLMC& f, const QString& c, const std::optional<Decimal>& acumuladoAnterior)
{
    if (c.startsWith(QLatin1String("abertura_qtd_tanque"))) {
        somar(f, numeradas(QStringLiteral("abertura_qtd_tanque"), 6), QStringLiteral("estoque_abertura"));
        recalcularLMC(f, QStringLiteral("estoque_abertura"));
    } else if (c.startsWith(QLatin1String("recebido_volume_")) && c != QLatin1String("recebido_volume_disponivel")) {
        // The available volume shares the prefix of the received volumes but is itself a result,
        // so the test above keeps it out of this branch.
        somar(f, numeradas(QStringLiteral("recebido_volume_"), 4), QStringLiteral("recebido_total"));
        recalcularLMC(f, QStringLiteral("recebido_total"));
    } else if (c == QLatin1String("estoque_abertura") || c == QLatin1String("recebido_total")) {
        f[QStringLiteral("recebido_volume_disponivel")] = textoNumeroLMC(
            QStringLiteral("recebido_volume_disponivel"), zeroSeVazio(f, QStringLiteral("estoque_abertura")) + zeroSeVazio(f, QStringLiteral("recebido_total")));
    } else if (c.startsWith(QLatin1String("vendido_fechamento_")) || c.startsWith(QLatin1String("vendido_abertura_")) ||
               c.startsWith(QLatin1String("vendido_afericoes_"))) {
        const QString n = c.mid(c.lastIndexOf(u'_') + 1);
        const Decimal venda = zeroSeVazio(f, QStringLiteral("vendido_fechamento_") + n) - zeroSeVazio(f, QStringLiteral("vendido_abertura_") + n) -
                              zeroSeVazio(f, QStringLiteral("vendido_afericoes_") + n);
        f[QStringLiteral("vendido_vendas_bico_") + n] = venda.toString(2);
    } else if (c.startsWith(QLatin1String("fechamento_conciliacao_tanque"))) {
        somar(f, numeradas(QStringLiteral("fechamento_conciliacao_tanque"), 6), QStringLiteral("conciliacao_total"));
        f[QStringLiteral("conciliacao_total")] = zeroSeVazio(f, QStringLiteral("conciliacao_total")).toString(2);
    } else if (c == QLatin1String("fechamento_valor_vendas") && acumuladoAnterior) {
        // Runs only when the caller passes the month's earlier sales; without them the accumulated
        // value stays as it was. Earlier sales of 9000 plus 1500 for the day give "10500.00".
        f[QStringLiteral("fechamento_valor_acumulado")] = (*acumuladoAnterior + zeroSeVazio(f, c)).toString(2);
    }
}

// Lists the products marked 'S' in produto_especifico, by code. The name already has the code in
// front, as in "12-NAME", and goes into the sheet's nome_produto in that form; the prices are kept
// as text.
std::vector<ProdutoLMC> produtosLMC(QSqlDatabase db)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(q, QStringLiteral("SELECT codigo, codigo || '-' || nome AS nome, preco_vista, preco_prazo FROM produtos "
                                       "WHERE produto_especifico = 'S' ORDER BY codigo"));
    std::vector<ProdutoLMC> r;
    while (q.next()) r.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

// Sets the product's cells of f and, when the day is known, brings the nozzle lines and the
// month's sales over from earlier sheets. It returns those earlier sales, the figure recalcularLMC
// needs as acumuladoAnterior whenever fechamento_valor_vendas changes. With no valid day, no other
// sheet in the month, or a latest sheet that is not of an earlier day, it sets the product's cells
// alone and returns nothing.
std::optional<Decimal> escolherProdutoLMC(QSqlDatabase db, FolhaLMC& f, const ProdutoLMC& p)
{
    f[QStringLiteral("codigo_produto")] = QString::number(p.codigo);
    f[QStringLiteral("nome_produto")] = p.nome;
    f[QStringLiteral("preco_vista")] = p.precoVista;
    f[QStringLiteral("preco_prazo")] = p.precoPrazo;
    // Goes through the same conversion as saving, so a typed day and a QDate are both accepted.
    const QVariant data = valorGravadoLMC(QStringLiteral("data_movimento"), f.value(QStringLiteral("data_movimento")));
    if (data.isNull()) return std::nullopt;
    // the product's latest sheet of the month (same month and year), when it is of an earlier day
    const funcoes::Parametros par{{QStringLiteral(":pCod"), p.codigo},
                                  {QStringLiteral(":pDate"), data},
                                  {QStringLiteral(":pNum"), numeroLMC(f.value(QStringLiteral("numero"))).value_or(Decimal()).toString(0)}};
    // Shared by both statements so that they look at the same sheets: this product, this month,
    // and not the sheet being edited. A sheet that has no number yet compares against 0.
    const QString doMes = QStringLiteral("FROM lmc WHERE codigo_produto = :pCod AND numero <> CAST(:pNum AS INTEGER) "
                                         "AND date_trunc('month', data_movimento) = date_trunc('month', CAST(:pDate AS DATE)) ");
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    // The latest sheet is the one with the highest numero; its day is tested afterwards, not in
    // the SQL.
    funcoes::Executa(q, QStringLiteral("SELECT * ") + doMes + QStringLiteral("ORDER BY numero DESC LIMIT 1"), par);
    if (!q.next() || !(q.value(QStringLiteral("data_movimento")).toDate() < data.toDate())) return std::nullopt;
    for (int i = 1; i <= 8; ++i) {
        const QString n = QString::number(i);
        const auto copiar = [&](const QString& de, const QString& para) {
            // An empty cell of the earlier sheet is carried over as "0".
            const QVariant v = q.value(de);
            f[para] = v.isNull() ? QStringLiteral("0") : v.toString();
        };
        copiar(QStringLiteral("vendido_tanque_") + n, QStringLiteral("vendido_tanque_") + n);
        copiar(QStringLiteral("vendido_bico_") + n, QStringLiteral("vendido_bico_") + n);
        // The earlier closing becomes this sheet's opening: a nozzle that closed at 1200 opens at
        // 1200. The line's sale is worked out after this copy because it subtracts the opening.
        copiar(QStringLiteral("vendido_fechamento_") + n, QStringLiteral("vendido_abertura_") + n);
        recalcularLMC(f, QStringLiteral("vendido_abertura_") + n);
    }
    // the month's sales before this day, to which this day's are added
    const Decimal anteriores = Decimal::fromString(
        funcoes::ValorSQL(QStringLiteral("SELECT CAST(COALESCE(SUM(fechamento_valor_vendas), 0) AS TEXT) ") + doMes +
                              QStringLiteral("AND data_movimento < CAST(:pDate AS DATE)"),
                          par, db)
            .toString());
    // Fills the accumulated value at once, even before the day's sales are typed, since an empty
    // cell counts as 0.
    recalcularLMC(f, QStringLiteral("fechamento_valor_vendas"), anteriores);
    return anteriores;
}

// Reads the sheets of a period, both end days included. They come in numero order, which is also
// the order of the pages when the result is handed to livroLMC.
std::shared_ptr<report::VisaoDados> lerLMC(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    relatorios::MontadorConsulta m;
    m.add(QStringLiteral("SELECT %1 FROM lmc WHERE data_movimento BETWEEN :de AND :ate ORDER BY numero").arg(colunasLMC().join(QStringLiteral(", "))));
    m.bind(QStringLiteral(":de"), de).bind(QStringLiteral(":ate"), ate);
    return m.ler(db);
}

// Inserts the columns that f actually has and returns the numero given by the table. A column
// missing from f is left to the table's default, while one that is present but empty is written as
// null.
qint64 incluirLMC(QSqlDatabase db, const FolhaLMC& f)
{
    QStringList colunas, valores;
    funcoes::Parametros p;
    for (const QString& c : colunasLMC()) {
        if (c == QLatin1String("numero") || !f.contains(c)) continue;
        colunas << c;
        // colunas already holds the new name, so the numbering starts at 1. Name, placeholder and
        // parameter are added together and must stay in step.
        valores << QStringLiteral(":pCol%1Val").arg(colunas.size());
        p.push_back({valores.back(), valorGravadoLMC(c, f.value(c))});
    }
    // An INSERT with an empty column list is not valid SQL, so a sheet without any known column
    // takes this form.
    if (colunas.isEmpty()) return funcoes::ValorSQL(QStringLiteral("INSERT INTO lmc DEFAULT VALUES RETURNING numero"), {}, db).toLongLong();
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO lmc (%1) VALUES (%2) RETURNING numero")
                                 .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                             p, db)
        .toLongLong();
}

// Saves an edited sheet through gravarComoLida, which returns false with nothing written when the
// stored row no longer matches lida. lida must include numero, as it is the key of the row. Only
// nova goes through valorGravadoLMC; the values of lida stay as read because they are just
// compared, by number or by day where the texts differ. Keys that are not in colunasLMC are
// dropped from both.
bool alterarLMC(QSqlDatabase db, const FolhaLMC& lida, const FolhaLMC& nova)
{
    FolhaLMC gravada;
    for (auto it = nova.begin(); it != nova.end(); ++it)
        if (colunasLMC().contains(it.key()) && it.key() != QLatin1String("numero")) gravada[it.key()] = valorGravadoLMC(it.key(), it.value());
    FolhaLMC comoLida;
    for (auto it = lida.begin(); it != lida.end(); ++it)
        if (colunasLMC().contains(it.key())) comoLida[it.key()] = it.value();
    return relatorios::gravarComoLida(db, QStringLiteral("lmc"), QStringLiteral("numero"), lida.value(QStringLiteral("numero")), comoLida, gravada);
}

void excluirLMC(QSqlDatabase db, qint64 numero)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM lmc WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}}, db);
}

namespace {

// Mask of the volume cells: two decimals and no grouping, unlike the "#,##0.00" of the money
// cells.
const QString kVolumeLMC = QStringLiteral("0.00;-0.00");

// Takes left, top, width and height in millimetres and converts them to layout units. The pages
// below are laid out on a width of 205 mm.
QRectF mmLMC(double x, double y, double l, double a) { return QRectF(report::mm(x), report::mm(y), report::mm(l), report::mm(a)); }

// The page head of the book; the page number where it has one.
void cabecalhoTermoLMC(Banda& b, const QString& nome, bool comPagina, const QString& ordem)
{
    if (comPagina) {
        b.texto(nome + QStringLiteral("_pag"), mmLMC(150, 0, 30, 7), QStringLiteral("pág. nº"), Fonte::arial(14, true), Alinhamento::Direita);
        b.campo(nome + QStringLiteral("_pagina"), mmLMC(181, 0, 24, 7), QStringLiteral("Report.CurrentPage"), Fonte::arial(14, true));
    }
    b.texto(nome + QStringLiteral("_livro"), mmLMC(0, 12, 205, 6), QStringLiteral("LIVRO DE MOVIMENTAÇÃO DE COMBUSTÍVEIS (LMC)"), Fonte::arial(12, true),
            Alinhamento::Centro);
    b.texto(nome + QStringLiteral("_portaria"), mmLMC(0, 18, 205, 4),
            QStringLiteral("(Portaria nº26 de 13.11.92 do Departamento Nacional de Combustíveis)"), Fonte::arial(8), Alinhamento::Centro);
    b.texto(nome + QStringLiteral("_ordem"), mmLMC(0, 24, 205, 5), ordem, Fonte::arial(10), Alinhamento::Centro);
}

// The blanks ("____") of a term's line: where each starts and ends, in layout units from the line's
// left, as the line's own face measures the text before it.
std::vector<std::pair<double, double>> lacunasTermoLMC(const QString& linha, const Fonte& f)
{
    std::vector<std::pair<double, double>> r;
    // The index moves inside the body: by one over other characters, and past a whole run of
    // underscores at once, so a run gives one pair. "ab__c" gives the widths of "ab" and of
    // "ab__".
    for (qsizetype i = 0; i < linha.size();) {
        if (linha[i] != u'_') { ++i; continue; }
        qsizetype fim = i;
        while (fim < linha.size() && linha[fim] == u'_') ++fim;
        r.emplace_back(report::larguraTexto(linha.left(i), f), report::larguraTexto(linha.left(fim), f));
        i = fim;
    }
    return r;
}

// The lines of a term: label and the values printed on its blanks, each from the start of its blank;
// a value never runs over the text after its blank (the line's last blank runs to the margin).
void linhasTermoLMC(Banda& b, const QString& nome, double y0)
{
    struct Linha {
        const char* rotulo;
        std::vector<std::pair<int, const char*>> valores;  // blank (0: the first of the line), expression
    };
    // Lines are printed in this order. The number beside an expression counts the blanks of its
    // own line and must point at one that exists. A blank may stay without a value, as the one
    // after "andar" does: that line fills blanks 0 and 2 only.
    const std::vector<Linha> linhas{
        {"Contém este livro ________ folhas (_______________________________________________)",
         {{0, "Param.pPaginas"}, {1, "Param.pPaginaExtenso"}}},
        {"numeradas tipograficamente, do nº ______ ao nº ______,", {{0, "'001'"}, {1, "Param.pPaginas"}}},
        {"para o lançamento das operações próprias do estabelecimento do contribuinte abaixo", {}},
        {"identificado:", {}},
        {"Nome do Estabelecimento ____________________________________________________________", {{0, "Param.pEmpresa"}}},
        {"Endereço do Estabelecimento ________________________________________________________", {{0, "Param.pEndereco"}}},
        {"Nº ______ andar ______ Bairro _____________________________________________________", {{0, "Param.pNumero"}, {2, "Param.pBairro"}}},
        {"Município ____________________________________ Estado ______________________________", {{0, "Param.pCidade"}, {1, "Param.pEstado"}}},
        {"CNPJ M.F. nº ______________________________________________________________________", {{0, "Param.pCNPJ"}}},
        {"Inscrição Estadual nº _____________________________________________________________", {{0, "Param.pIe"}}},
        {"Inscrição Municipal (ISS) nº ______________________________________________________", {{0, "Param.pIm"}}},
        {"Distribuidora com a qual opera ____________________________________________________", {{0, "Param.pDistribuidora"}}},
        {"Capacidade nominal de armazenamento _______________________________________________", {{0, "Param.pCapacidade"}}},
        {"_______________________________, ______ de ______________________ de __________",
         {{0, "Param.pCidade"}, {1, "Param.pDia"}, {2, "Param.pMes"}, {3, "Param.pAno"}}}};
    // The label is printed and its blanks are measured in the same face, fonteLinha; measured in
    // another, the values would drift off their blanks.
    const Fonte fonteLinha = Fonte::arial(12), fonteValor = Fonte::arial(10);
    // margem repeats the 5 mm at which the label starts, because the widths from lacunasTermoLMC
    // count from the label's left edge.
    const double margem = report::mm(5), folga = report::mm(1);
    double y = y0;
    int i = 0;
    for (const Linha& l : linhas) {
        const QString rotulo = QString::fromUtf8(l.rotulo);
        b.texto(nome + QStringLiteral("_linha%1").arg(i), mmLMC(5, y, 200, 6), rotulo, fonteLinha);
        const auto lacunas = lacunasTermoLMC(rotulo, fonteLinha);
        int j = 0;
        for (const auto& [lacuna, expr] : l.valores) {
            // at() throws when the label has no blank with this number, so a label and its values
            // have to be changed together.
            const auto& [inicio, fim] = lacunas.at(size_t(lacuna));
            const double x = margem + inicio + folga;
            const double ate = size_t(lacuna) + 1 < lacunas.size() ? margem + fim : report::mm(205);
            b.campo(nome + QStringLiteral("_valor%1_%2").arg(i).arg(j++), QRectF(x, report::mm(y - 1), ate - x, report::mm(5)),
                    QString::fromLatin1(expr), fonteValor);
        }
        // Eleven millimetres per line: from y0 = 60 the fourteen lines start at 60 to 203 and y
        // ends at 214. That puts the signature rule at 228 and its caption at 229 to 234, inside
        // the 265 mm band of the term.
        y += 11;
        ++i;
    }
    b.linha(nome + QStringLiteral("_assinatura"), QPointF(report::mm(50), report::mm(y + 14)), QPointF(report::mm(155), report::mm(y + 14)));
    b.texto(nome + QStringLiteral("_representante"), mmLMC(0, y + 15, 205, 5), QStringLiteral("(Assinatura do Representante Legal da Empresa)"),
            Fonte::arial(10), Alinhamento::Centro);
}

// A box with its number and caption and, under them, its value.
void caixaLMC(Banda& b, const QString& nome, double x, double y, double l, double a, const QString& rotulo, const QString& expressao = {},
              const QString& mascara = {})
{
    // The caption takes the box from y + 0.5 to y + 4 and the value starts 5 mm above the bottom
    // edge, so a box with a value needs a height of at least 9 mm. With y = 27 and a = 10 the
    // caption ends at 31 and the value runs from 32 to 36.5.
    b.retangulo(nome + QStringLiteral("_caixa"), mmLMC(x, y, l, a), 0.5);
    b.texto(nome + QStringLiteral("_rotulo"), mmLMC(x + 1, y + 0.5, l - 2, 3.5), rotulo, Fonte::arial(7, true));
    // Without an expression the box stays blank under its caption, as the dealer's and the
    // inspection boxes do. The mask also sets the alignment: a masked value goes right, another
    // goes left.
    if (!expressao.isEmpty())
        b.campo(nome, mmLMC(x + 1, y + a - 5, l - 2, 4.5), expressao, Fonte::arial(9), mascara.isEmpty() ? Alinhamento::Esquerda : Alinhamento::Direita,
                mascara);
}

// Lays out one sheet, filled from the row being printed. The field expressions are column names of
// colunasLMC, so a column renamed there must be renamed here too. Positions are absolute: moving
// one block down means moving those under it, and the last text already ends at 236 mm of the 240
// mm detail band.
void folhaLMC(Banda& b)
{
    b.texto(QStringLiteral("titulo_folha"), mmLMC(0, 0, 160, 9), QStringLiteral("Livro de Movimentação de Combustíveis (LMC)"), Fonte::arial(18, true));
    caixaLMC(b, QStringLiteral("pagina_folha"), 170, 0, 35, 10, QStringLiteral("pág. nº"), QStringLiteral("Report.CurrentPage"));
    caixaLMC(b, QStringLiteral("nome_produto"), 0, 12, 140, 9, QStringLiteral("1 Produto: "), QStringLiteral("nome_produto"));
    caixaLMC(b, QStringLiteral("data_movimento"), 142, 12, 63, 9, QStringLiteral("2 Data: "), QStringLiteral("data_movimento"));
    // 3: the six tanks of the opening
    b.texto(QStringLiteral("titulo_abertura"), mmLMC(0, 23, 205, 4), QStringLiteral("3 Estoque de Abertura (Medição física no início do dia)"),
            Fonte::arial(8, true));
    // Six boxes of 27 mm take 0 to 162 mm; the box of the opening stock then runs from 163 to the
    // edge at 205.
    for (int i = 1; i <= 6; ++i) {
        const QString n = QString::number(i);
        const double x = (i - 1) * 27.0;
        b.retangulo(QStringLiteral("caixa_tq") + n, mmLMC(x, 27, 27, 10), 0.5);
        b.texto(QStringLiteral("rotulo_tq") + n, mmLMC(x + 1, 27.5, 6, 4), QStringLiteral("TQ"), Fonte::arial(7, true));
        b.campo(QStringLiteral("abertura_tanque") + n, mmLMC(x + 7, 27.5, 19, 4), QStringLiteral("abertura_tanque") + n, Fonte::arial(8));
        b.campo(QStringLiteral("abertura_qtd_tanque") + n, mmLMC(x + 1, 32, 25, 4.5), QStringLiteral("abertura_qtd_tanque") + n, Fonte::arial(9),
                Alinhamento::Direita, kVolumeLMC);
    }
    caixaLMC(b, QStringLiteral("estoque_abertura"), 163, 27, 42, 10, QStringLiteral("3.1 Estoque Abertura"), QStringLiteral("estoque_abertura"), kVolumeLMC);
    // 4: the invoices received, every one printed
    b.texto(QStringLiteral("titulo_recebido"), mmLMC(0, 39, 205, 4), QStringLiteral("4 Volume Recebido no dia (em litros)"), Fonte::arial(8, true));
    // The lines start at 43, 49, 55 and 61 mm and the last ends at 66, which leaves the totals
    // free at 68.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        const double y = 43 + (i - 1) * 6.0;
        b.texto(QStringLiteral("rotulo_nota") + n, mmLMC(0, y, 24, 5), QStringLiteral("Nota Fiscal Nº"), Fonte::arial(8));
        b.campo(QStringLiteral("recebido_nota_") + n, mmLMC(24, y, 25, 5), QStringLiteral("recebido_nota_") + n, Fonte::arial(9));
        b.campo(QStringLiteral("recebido_obs_") + n, mmLMC(50, y, 60, 5), QStringLiteral("recebido_obs_") + n, Fonte::arial(8));
        b.texto(QStringLiteral("rotulo_descarga") + n, mmLMC(111, y, 30, 5), QStringLiteral("4.1 Nº TQ Descarga"), Fonte::arial(7));
        b.campo(QStringLiteral("recebido_tanque_descarga_") + n, mmLMC(141, y, 12, 5), QStringLiteral("recebido_tanque_descarga_") + n, Fonte::arial(9));
        b.texto(QStringLiteral("rotulo_volume") + n, mmLMC(154, y, 26, 5), QStringLiteral("4.2 Volume Recebido"), Fonte::arial(7));
        b.campo(QStringLiteral("recebido_volume_") + n, mmLMC(180, y, 25, 5), QStringLiteral("recebido_volume_") + n, Fonte::arial(9), Alinhamento::Direita,
                kVolumeLMC);
    }
    caixaLMC(b, QStringLiteral("recebido_total"), 111, 68, 47, 10, QStringLiteral("4.3 Total Recebido"), QStringLiteral("recebido_total"), kVolumeLMC);
    caixaLMC(b, QStringLiteral("recebido_volume_disponivel"), 158, 68, 47, 10, QStringLiteral("4.4 Volume Disponível (3.1 + 4.3)"),
             QStringLiteral("recebido_volume_disponivel"), kVolumeLMC);
    // 5: the eight nozzle lines
    b.texto(QStringLiteral("titulo_vendido"), mmLMC(0, 80, 205, 4), QStringLiteral("5 Volume Vendido no dia (em litros)"), Fonte::arial(8, true));
    const std::vector<std::pair<QString, QString>> colunas{{QStringLiteral("5.1 TQ"), QStringLiteral("vendido_tanque_")},
                                                           {QStringLiteral("5.2 Bico"), QStringLiteral("vendido_bico_")},
                                                           {QStringLiteral("5.3 + Fechamento"), QStringLiteral("vendido_fechamento_")},
                                                           {QStringLiteral("5.4 - Abertura"), QStringLiteral("vendido_abertura_")},
                                                           {QStringLiteral("5.5 - Aferições"), QStringLiteral("vendido_afericoes_")},
                                                           {QStringLiteral("5.6 = Vendas no Bico"), QStringLiteral("vendido_vendas_bico_")}};
    // One width for each entry of colunas, in the same order; 20 + 20 + 41 + 41 + 41 + 42 fills
    // the 205 mm. The loop indexes both lists, so a further column needs a width here as well.
    const double larguras[] = {20, 20, 41, 41, 41, 42};
    double x = 0;
    for (size_t c = 0; c < colunas.size(); ++c) {
        b.texto(QStringLiteral("rotulo_") + colunas[c].second, mmLMC(x, 84, larguras[c] - 1, 4), colunas[c].first, Fonte::arial(7, true),
                c < 2 ? Alinhamento::Esquerda : Alinhamento::Direita);
        for (int i = 1; i <= 8; ++i) {
            const QString campo = colunas[c].second + QString::number(i);
            b.campo(campo, mmLMC(x, 88 + (i - 1) * 5.0, larguras[c] - 1, 4.5), campo, Fonte::arial(8), c < 2 ? Alinhamento::Esquerda : Alinhamento::Direita,
                    c < 2 ? QString() : kVolumeLMC);
        }
        x += larguras[c];
    }
    // left: the value of the sales, the dealer's box, the remarks; right: the day's closing
    b.texto(QStringLiteral("titulo_valor"), mmLMC(0, 130, 100, 4), QStringLiteral("10 Valor das Vendas (R$)"), Fonte::arial(8, true));
    caixaLMC(b, QStringLiteral("fechamento_valor_vendas"), 0, 134, 100, 10, QStringLiteral("10.1 Valor das Vendas do dia  5.7 x preço bomba"),
             QStringLiteral("fechamento_valor_vendas"), QStringLiteral("#,##0.00"));
    caixaLMC(b, QStringLiteral("fechamento_valor_acumulado"), 0, 145, 100, 10, QStringLiteral("10.2 Valor Acumulado no mês"),
             QStringLiteral("fechamento_valor_acumulado"), QStringLiteral("#,##0.00"));
    caixaLMC(b, QStringLiteral("revendedor"), 0, 156, 100, 22, QStringLiteral("11 Para uso do Revendedor"));
    // The remarks take a memo field 20.3 mm high, where caixaLMC would give a single line of 4.5
    // mm, so this box is drawn piece by piece.
    b.retangulo(QStringLiteral("observacoes_caixa"), mmLMC(0, 179, 100, 26), 0.5);
    b.texto(QStringLiteral("observacoes_rotulo"), mmLMC(1, 179.5, 98, 3.5), QStringLiteral("13 Observações"), Fonte::arial(7, true));
    b.memo(QStringLiteral("observacoes"), mmLMC(1, 184, 98, 20.3), QStringLiteral("observacoes"), Fonte::arial(8));
    caixaLMC(b, QStringLiteral("fechamento_vendas_dia"), 105, 134, 100, 10, QStringLiteral("5.7 Vendas no dia"), QStringLiteral("fechamento_vendas_dia"),
             kVolumeLMC);
    caixaLMC(b, QStringLiteral("fechamento_estoque_escritural"), 105, 145, 100, 10, QStringLiteral("6 Estoque Escritural (4.4 - 5.7)"),
             QStringLiteral("fechamento_estoque_escritural"), kVolumeLMC);
    caixaLMC(b, QStringLiteral("fechamento_estoque_fechamento"), 105, 156, 100, 10, QStringLiteral("7 Estoque de Fechamento (9.1)"),
             QStringLiteral("fechamento_estoque_fechamento"), kVolumeLMC);
    caixaLMC(b, QStringLiteral("fechamento_perdas_sobras"), 105, 167, 100, 11, QStringLiteral("8 - Perdas  + Sobras (*)"),
             QStringLiteral("fechamento_perdas_sobras"), kVolumeLMC);
    caixaLMC(b, QStringLiteral("fiscalizacao"), 105, 179, 100, 26, QStringLiteral("12 Destinado à Fiscalização"));
    b.texto(QStringLiteral("fiscalizacao_orgaos"), mmLMC(107, 186, 96, 5), QStringLiteral("DNC            OUTROS ÓRGÃOS FISCAIS"), Fonte::arial(8));
    // the foot: the reconciliation of the stocks
    b.texto(QStringLiteral("titulo_conciliacao"), mmLMC(0, 208, 205, 4), QStringLiteral("Conciliação dos Estoques"), Fonte::arial(8, true));
    // two lines in its box beside the tanks ("9 Fechamento" / "Físico")
    report::ajustarTexto(
        b.texto(QStringLiteral("rotulo_fisico"), mmLMC(0, 219, 22, 8), QStringLiteral("9 Fechamento Físico"), Fonte::arial(7, true)));
    // Beside the 22 mm caption, six boxes of 25 mm reach 172 mm; the total's box takes 173 to 205.
    for (int i = 1; i <= 6; ++i) {
        const QString n = QString::number(i);
        const double xc = 22 + (i - 1) * 25.0;
        b.retangulo(QStringLiteral("caixa_conciliacao") + n, mmLMC(xc, 212, 25, 16), 0.5);
        b.texto(QStringLiteral("rotulo_conciliacao") + n, mmLMC(xc + 1, 212.5, 6, 4), QStringLiteral("TQ"), Fonte::arial(7, true));
        b.campo(QStringLiteral("fechamento_tanque") + n, mmLMC(xc + 7, 212.5, 17, 4), QStringLiteral("fechamento_tanque") + n, Fonte::arial(8));
        b.campo(QStringLiteral("fechamento_conciliacao_tanque") + n, mmLMC(xc + 1, 221, 23, 4.5), QStringLiteral("fechamento_conciliacao_tanque") + n,
                Fonte::arial(9), Alinhamento::Direita, kVolumeLMC);
    }
    caixaLMC(b, QStringLiteral("conciliacao_total"), 173, 212, 32, 16, QStringLiteral("Total 9.1"), QStringLiteral("conciliacao_total"), kVolumeLMC);
    b.texto(QStringLiteral("atencao"), mmLMC(0, 231, 205, 5),
            QStringLiteral("(*) ATENÇÃO: Se o resultado for negativo, pode estar havendo vazamento de produto para o meio ambiente."), Fonte::arial(8, true));
}

}  // namespace

// Builds the whole book: opening term, one page per sheet, closing term. folhas may be null, which
// gives a book with the two terms and no sheets. The caller owns the returned report.
std::unique_ptr<report::Relatorio> livroLMC(const std::shared_ptr<report::VisaoDados>& folhas, const ParametrosLivroLMC& p)
{
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("Livro - LMC");
    // US letter is 215.9 x 279.4 mm; less 5.08 mm on every side it leaves 205.74 x 269.24 mm,
    // enough for the 205 mm layout and the 265 mm bands of the terms.
    r->papel = report::Papel::carta();
    // the book's printable region: 8.1 x 10.6 in, 0.2 in from the top and left edges
    r->papel.margens(5.08, 5.08, 5.08, 5.08);
    // Without sheets, an empty view with the same columns stands in, so the names used by the
    // detail band still exist.
    r->setDados(folhas ? folhas : std::make_shared<report::VisaoDados>(colunasLMC()));
    const int quantas = folhas ? folhas->quantidade() : 0;
    // The terms refer to these as Param.pEmpresa and so on; a key renamed here must also be
    // renamed in linhasTermoLMC or, for pData, in the closing band below. pPaginas and
    // pPaginaExtenso come from the number of sheets, which leaves out the pages of the terms.
    const QMap<QString, QString> parametros{
        {QStringLiteral("pEmpresa"), p.empresa},         {QStringLiteral("pCNPJ"), p.cnpj},
        {QStringLiteral("pIe"), p.ie},                   {QStringLiteral("pIm"), p.im},
        {QStringLiteral("pEndereco"), p.endereco},       {QStringLiteral("pNumero"), p.numero},
        {QStringLiteral("pBairro"), p.bairro},           {QStringLiteral("pCidade"), p.cidade},
        {QStringLiteral("pEstado"), p.estado},           {QStringLiteral("pDistribuidora"), p.distribuidora},
        {QStringLiteral("pCapacidade"), p.capacidade},   {QStringLiteral("pDia"), QString::number(p.hoje.day())},
        {QStringLiteral("pMes"), funcoes::MesExtenso(p.hoje.month())}, {QStringLiteral("pAno"), QString::number(p.hoje.year())},
        {QStringLiteral("pPaginas"), funcoes::StrZero(quantas, 3)},     {QStringLiteral("pPaginaExtenso"), funcoes::NumeroExtenso(quantas)},
        {QStringLiteral("pData"), p.hoje.toString(QStringLiteral("dd/MM/yyyy"))}};
    for (auto it = parametros.begin(); it != parametros.end(); ++it) r->setParametro(it.key(), it.value());
    const double pagina = report::mm(265);
    Banda& abertura = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("abertura"), pagina);
    abertura.novaPaginaDepois = true;
    cabecalhoTermoLMC(abertura, QStringLiteral("abertura"), true, QStringLiteral("Nº de Ordem _____________"));
    abertura.texto(QStringLiteral("abertura_termo"), mmLMC(0, 40, 205, 8), QStringLiteral("TERMO DE ABERTURA"), Fonte::arial(16, true), Alinhamento::Centro);
    linhasTermoLMC(abertura, QStringLiteral("abertura"), 60);
    // Repeated for each row of the data, with a page break after it, so a sheet does not share its
    // page with the next one.
    Banda& folha = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("folha"), report::mm(240));
    folha.novaPaginaDepois = true;
    folhaLMC(folha);
    Banda& encerramento = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("encerramento"), pagina);
    // The closing term starts on a fresh page instead of following the last sheet.
    encerramento.novaPaginaAntes = true;
    cabecalhoTermoLMC(encerramento, QStringLiteral("encerramento"), false, QStringLiteral("Nº de Ordem ___________"));
    encerramento.texto(QStringLiteral("encerramento_ultimo"), mmLMC(0, 31, 100, 5), QStringLiteral("Último lançamento efetuado em"), Fonte::arial(10),
                       Alinhamento::Direita);
    encerramento.campo(QStringLiteral("encerramento_data"), mmLMC(102, 31, 60, 5), QStringLiteral("Param.pData"), Fonte::arial(10));
    encerramento.texto(QStringLiteral("encerramento_termo"), mmLMC(0, 40, 205, 8), QStringLiteral("TERMO DE ENCERRAMENTO"), Fonte::arial(16, true),
                       Alinhamento::Centro);
    // Prints the same lines as the opening term, with the same parameters; the name prefix keeps
    // the two sets of fields apart.
    linhasTermoLMC(encerramento, QStringLiteral("encerramento"), 60);
    return r;
}

}  // namespace relatorios_movimento
