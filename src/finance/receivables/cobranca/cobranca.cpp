/*
 * Gathers customers with due titles and lays out two documents for them: a collection notice that
 * lists a customer's titles, and a letter. For the notice, ClientesEmAtraso gives the list,
 * PesquisaCobranca and MarcadosCobranca work on it in memory, LinhasAvisoCobranca turns customer
 * codes into report rows, and RelatorioAvisoCobranca lays them out above the lines of TextosAviso.
 * The letter takes its own path, from ClientesCartaCobranca to RelatorioCartaCobranca. The layouts
 * name row columns inside text expressions, so renaming a column in a query or row set means
 * changing the layout too.
 */
#include "finance/receivables/cobranca/cobranca.h"

#include "platform/report/modelo.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlQuery>

#include <algorithm>

namespace ContasReceber {

namespace {

// Shared by the value column, the subtotal and the grand total, so the three print alike.
const QString kMoedaCobranca = QStringLiteral("#,##0.00");

// The customers' and receivables' columns of the notice, both sections in one statement.
const QString kLinhasCobranca = QStringLiteral(
    "SELECT c.codigo AS codigo_cliente, c.nome, c.telefone, c.telefone_empresa, c.celular, c.endereco, c.numero, c.bairro, c.nome_cidade, "
    "c.nome_estado, c.cep, r.lancamento, r.emissao, r.vencimento, r.abc, COALESCE(r.valor, 0) AS valor, r.data_parc, r.tmp_valor2, "
    "CASE WHEN r.vencimento <= CAST(:pLimite AS DATE) THEN 1 ELSE 2 END AS secao "
    "FROM clientes c JOIN receber r ON r.codigo_cliente = c.codigo AND r.recebido = 'N' "
    "WHERE c.codigo = ANY(CAST(:pClientes AS INTEGER[])) "
    "AND EXISTS (SELECT 1 FROM receber v WHERE v.codigo_cliente = c.codigo AND v.recebido = 'N' AND v.vencimento <= CAST(:pLimite AS DATE)) "
    "AND (r.vencimento <= CAST(:pLimite AS DATE) OR r.vencimento > CAST(:pHoje AS DATE)) "
    "AND (COALESCE(CAST(:pUf AS TEXT), '') = '' OR c.nome_estado = :pUf) "
    "AND (COALESCE(CAST(:pUf AS TEXT), '') = '' OR COALESCE(CAST(:pCidade AS TEXT), '') = '' OR c.nome_cidade = :pCidade) "
    "AND (COALESCE(CAST(:pBairro AS TEXT), '') = '' OR c.bairro = :pBairro) "
    "ORDER BY c.codigo, secao, r.vencimento, r.lancamento");

// Null becomes zero. That matters for tmp_valor2, which the query returns as stored; valor is
// already coalesced there.
Currency moedaCobranca(const QVariant& v) { return v.isNull() ? Currency() : Currency::fromString(v.toString()); }

}  // namespace

// The limit is inclusive: with dias = 5 on the 20th, a title due on the 15th qualifies and one due
// on the 16th doesn't. EXISTS keeps one row per customer however many titles are late, and each
// customer starts out marked.
std::vector<ClienteCobranca> ClientesEmAtraso(QSqlDatabase db, const QDate& hoje, int dias)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT c.codigo, c.nome FROM clientes c WHERE EXISTS (SELECT 1 FROM receber r WHERE r.codigo_cliente = c.codigo "
                                    "AND r.recebido = 'N' AND r.vencimento <= :pLimite) ORDER BY c.codigo"),
                     {{QStringLiteral(":pLimite"), hoje.addDays(-dias)}});
    std::vector<ClienteCobranca> r;
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString(), true});
    return r;
}

// Returns positions in lista, not customer codes. Blank text matches every row. Text that parses
// as a whole number is compared with the code only, and exactly: "12" finds customer 12 but
// neither 120 nor a name containing 12. Other text, such as "12a", is looked for inside the name,
// ignoring case.
std::vector<int> PesquisaCobranca(const std::vector<ClienteCobranca>& lista, const QString& texto)
{
    const QString t = texto.trimmed();
    bool numero = false;
    const qlonglong codigo = t.toLongLong(&numero);
    std::vector<int> r;
    for (int i = 0; i < int(lista.size()); ++i) {
        const ClienteCobranca& c = lista[size_t(i)];
        if (t.isEmpty() || (numero ? c.codigo == codigo : c.nome.contains(t, Qt::CaseInsensitive))) r.push_back(i);
    }
    return r;
}

// Returns customer codes in list order, the form LinhasAvisoCobranca takes, unlike the positions
// PesquisaCobranca gives.
std::vector<int> MarcadosCobranca(const std::vector<ClienteCobranca>& lista)
{
    std::vector<int> r;
    for (const ClienteCobranca& c : lista)
        if (c.gerar) r.push_back(c.codigo);
    return r;
}

// Builds the closing lines of the notice. The result has eight entries whatever the options: a
// line switched off stays as an empty string, so the others keep their number and their place on
// the page. Without exibirJuros the first three are empty; retirarMulta alone empties just the
// second.
QStringList TextosAviso(const Financeiro::RegraJuros& regra, const OpcoesAviso& o, const EmitenteAviso& e)
{
    const QString juros = o.exibirJuros ? QStringLiteral("* VENCIMENTOS SUPERIORES A %1 DIAS, ESTARÃO ACRESCIDOS DE JUROS").arg(regra.diasCarencia)
                                        : QString();
    // the setting removes the fine's line
    const QString multa = o.exibirJuros && !o.retirarMulta
                              ? QStringLiteral("* VENCIMENTOS SUPERIORES A %1  DIAS, ESTARÃO SUJEITAS  A  imULTAS").arg(regra.diasCarenciaMulta)
                              : QString();
    // Position is meaning here: RelatorioAvisoCobranca declares entry 0 as parameter p1, entry 1
    // as p2 and so on up to p8.
    return {juros,
            multa,
            o.exibirJuros ? QStringLiteral("* EXTRATO PARA SIMPLES CONFERÊNCIA") : QString(),
            QStringLiteral("* CASO JÁ TENHA PAGO, FAVOR DESCONSIDERAR ESTE AVISO"),
            QStringLiteral("* QUALQUER DÚVIDA ENTRE EM CONTATO:"),
            e.nomeFantasia + QStringLiteral(" - TEL: ") + e.telefone,
            e.logradouro,
            e.bairro + QStringLiteral("  nº: ") + e.numero + QLatin1Char(' ') + e.cidade + QStringLiteral(" - ") + e.uf};
}

// Produces one row per title, with the customer's data repeated on each. Section 1 holds the
// overdue titles at their value as of hoje, section 2 the coming ones at face value. The rows keep
// the query's order, by customer, then section, then due date, which the group bands of the report
// depend on.
std::shared_ptr<report::VisaoDados> LinhasAvisoCobranca(QSqlDatabase db, const std::vector<int>& clientes, const LugarCobranca& lugar,
                                                        const Financeiro::RegraJuros& regra, const QDate& hoje, int dias,
                                                        const OpcoesAviso& o)
{
    QStringList codigos;
    for (int c : clientes) codigos << QString::number(c);
    QSqlQuery q(db);
    // With hoje the 20th and dias = 5, titles due up to the 15th are section 1 and those due from
    // the 21st are section 2; the 16th to the 20th fall in neither and are left out. A customer
    // without a section 1 title gets no rows at all, even with coming ones. An empty place filter
    // is ignored, and the city counts only together with a state.
    funcoes::Executa(q, kLinhasCobranca,
                     {{QStringLiteral(":pLimite"), hoje.addDays(-dias)},
                      {QStringLiteral(":pHoje"), hoje},
                      {QStringLiteral(":pClientes"), funcoes::ListaArray(codigos)},
                      {QStringLiteral(":pUf"), lugar.uf.trimmed()},
                      {QStringLiteral(":pCidade"), lugar.cidade.trimmed()},
                      {QStringLiteral(":pBairro"), lugar.bairro.trimmed()}});
    // These names are matched by position with the values passed to adicionar below, so a column
    // must be added or moved in both lists alike. fone_res and fone_com are the query's telefone
    // and telefone_empresa.
    auto r = std::make_shared<report::VisaoDados>(QStringList{
        QStringLiteral("codigo_cliente"), QStringLiteral("nome"), QStringLiteral("fone_res"), QStringLiteral("fone_com"), QStringLiteral("celular"),
        QStringLiteral("endereco"), QStringLiteral("numero"), QStringLiteral("bairro"), QStringLiteral("nome_cidade"), QStringLiteral("nome_estado"),
        QStringLiteral("cep"), QStringLiteral("secao"), QStringLiteral("grupo_secao"), QStringLiteral("titulo_secao"),
        QStringLiteral("legenda_dias"), QStringLiteral("lancamento"), QStringLiteral("emissao"), QStringLiteral("vencimento"),
        QStringLiteral("dias"), QStringLiteral("abc"), QStringLiteral("valor")});
    // Reads from the row q stands on, so it is valid only inside the loop; a null column gives an
    // empty text.
    const auto texto = [&](const char* c) { return q.value(QString::fromLatin1(c)).toString().trimmed(); };
    while (q.next()) {
        const int secao = q.value(QStringLiteral("secao")).toInt();
        const QDate vencimento = q.value(QStringLiteral("vencimento")).toDate();
        Currency valor = moedaCobranca(q.value(QStringLiteral("valor")));
        // Days still to go, right for section 2: due on the 25th with hoje the 20th gives 5. For
        // section 1 this would be negative, so it is replaced by the days late below.
        int d = int(hoje.daysTo(vencimento));
        // Only overdue titles are recomputed by the interest rule; the sums in the report
        // therefore add updated values and, for coming titles, face values.
        if (secao == 1) {
            Financeiro::FigurasTitulo t;
            t.valor = valor;
            t.vencimento = vencimento;
            // Set only from a valid date, so a null data_parc leaves the field as FigurasTitulo
            // initialises it.
            if (q.value(QStringLiteral("data_parc")).toDate().isValid()) t.dataParc = q.value(QStringLiteral("data_parc")).toDate();
            t.tmpValor2 = moedaCobranca(q.value(QStringLiteral("tmp_valor2")));
            valor = Financeiro::CalculaValorAtual(regra, t, hoje).valor;
            d = Financeiro::DiasAtraso(vencimento, hoje);
        }
        const int codigo = q.value(QStringLiteral("codigo_cliente")).toInt();
        // The group key joins customer and section: customer 12 gives 12/1 and 12/2. The section
        // number alone would not change between two customers who both have only overdue titles,
        // and their lists would run together. With exibirTelefone off, the home and work numbers
        // become empty texts rather than missing values, which keeps the positions.
        r->adicionar({codigo, texto("nome"), o.exibirTelefone ? texto("telefone") : QString(),
                      o.exibirTelefone ? texto("telefone_empresa") : QString(), texto("celular"), texto("endereco"), texto("numero"),
                      texto("bairro"), texto("nome_cidade"), texto("nome_estado"), texto("cep"), secao,
                      QStringLiteral("%1/%2").arg(codigo).arg(secao),
                      secao == 1 ? QStringLiteral("Títulos Vencidos") : QStringLiteral("TÍtulos a Vencer"),
                      secao == 1 ? QStringLiteral("Dias Atraso") : QStringLiteral("Dias Faltantes"), q.value(QStringLiteral("lancamento")),
                      q.value(QStringLiteral("emissao")).toDate(), vencimento, d, texto("abc"),
                      QVariant::fromValue(Decimal::fromCurrency(valor))});
    }
    return r;
}

// Lays out the notice as two nested groups, customer outside and section inside, with the titles
// as detail. Captions, amounts and totals share the same column positions, so a change of width
// has to be carried through all of them.
std::unique_ptr<report::Relatorio> RelatorioAvisoCobranca(std::shared_ptr<report::VisaoDados> linhas, const QStringList& textos,
                                                          const QString& empresa)
{
    using namespace report;
    using report::mm;
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Relatório Cobrança Contas a Receber");
    r->papel = Papel::a4();
    r->setDados(linhas);
    r->declararParametro(QStringLiteral("pEmpresa"), empresa);
    // The parameter numbers start at 1 while textos starts at 0; the footer's loop uses the same
    // shift to read them back.
    for (int i = 0; i < textos.size(); ++i) r->declararParametro(QStringLiteral("p%1").arg(i + 1), textos[i]);
    const Fonte normal = Fonte::arial(9), negrito = Fonte::arial(9, true), titulo = Fonte::arial(12, true);
    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("cabecalho"), mm(16));
    cab.campo(QStringLiteral("empresa"), QRectF(0, 0, mm(200), mm(6)), QStringLiteral("Param.pEmpresa"), titulo, Alinhamento::Centro);
    cab.texto(QStringLiteral("titulo"), QRectF(0, mm(7), mm(200), mm(6)), r->titulo, titulo, Alinhamento::Centro);
    cab.linha(QStringLiteral("regua"), QPointF(0, mm(14)), QPointF(mm(200), mm(14)));

    Banda& cliente = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("cliente"), mm(22));
    // Rows of one customer must arrive together, as LinhasAvisoCobranca delivers them; a customer
    // split in two would get two headings and two totals.
    cliente.campoGrupo = QStringLiteral("codigo_cliente");
    cliente.campo(QStringLiteral("cliente_nome"), QRectF(0, 0, mm(200), mm(5)), QStringLiteral("'Cliente: ' + codigo_cliente + ' - ' + nome"), negrito);
    cliente.campo(QStringLiteral("cliente_fones"), QRectF(0, mm(5), mm(200), mm(5)),
                  QStringLiteral("'Fone Res.: ' + fone_res + '   Fone Com.: ' + fone_com + '   Celular: ' + celular"), normal);
    cliente.campo(QStringLiteral("cliente_endereco"), QRectF(0, mm(10), mm(200), mm(5)),
                  QStringLiteral("'Endereço: ' + endereco + ', ' + numero + ' - ' + bairro"), normal);
    cliente.campo(QStringLiteral("cliente_cidade"), QRectF(0, mm(15), mm(200), mm(5)),
                  QStringLiteral("nome_cidade + ' - ' + nome_estado + '   CEP: ' + cep"), normal);

    // the column captions of each list; the days' caption follows the list
    const std::vector<std::pair<double, double>> colunas{{0, 35}, {35, 35}, {70, 30}, {100, 30}, {130, 40}};
    Banda& secao = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("secao"), mm(11));
    // Uses the joined key, not secao, so that the heading also restarts when just the customer
    // changes.
    secao.campoGrupo = QStringLiteral("grupo_secao");
    secao.campo(QStringLiteral("secao_titulo"), QRectF(0, 0, mm(200), mm(5)), QStringLiteral("titulo_secao"), negrito);
    // Entry 2 is left empty on purpose: that caption comes from the row's legenda_dias, which
    // differs between overdue and coming titles.
    const QStringList legendas{QStringLiteral("Emissão"), QStringLiteral("Vencimento"), {}, QStringLiteral("Parcelas"), QStringLiteral("Valor")};
    // Each pair in colunas is left edge and width in millimetres: column 2 starts at 70 and is 30
    // wide. The alignment test picks columns 2 and 4, the days and the value, for the right side.
    for (int i = 0; i < 5; ++i) {
        const QRectF ret(mm(colunas[size_t(i)].first), mm(5.5), mm(colunas[size_t(i)].second), mm(5));
        const Alinhamento a = i >= 2 && i != 3 ? Alinhamento::Direita : Alinhamento::Esquerda;
        if (i == 2) secao.campo(QStringLiteral("secao_dias"), ret, QStringLiteral("legenda_dias"), negrito, a);
        else secao.texto(QStringLiteral("secao_col%1").arg(i), ret, legendas[i], negrito, a);
    }
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("titulos"), mm(5));
    const QStringList campos{QStringLiteral("emissao"), QStringLiteral("vencimento"), QStringLiteral("dias"), QStringLiteral("abc"),
                             QStringLiteral("valor")};
    // Same positions and alignment test as the captions above, so figures stand under their
    // headings. Only column 4 takes the money mask.
    for (int i = 0; i < 5; ++i)
        det.campo(QStringLiteral("col%1").arg(i), QRectF(mm(colunas[size_t(i)].first), 0, mm(colunas[size_t(i)].second), mm(5)), campos[i],
                  normal, i >= 2 && i != 3 ? Alinhamento::Direita : Alinhamento::Esquerda, i == 4 ? kMoedaCobranca : QString());
    // The inner footer, keyed like the section heading, so it sums one list of one customer. Its
    // figure sits at 130 mm, 40 wide, which is the value column.
    Banda& subtotal = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("subtotal"), mm(7));
    subtotal.campoGrupo = QStringLiteral("grupo_secao");
    subtotal.texto(QStringLiteral("subtotal_legenda"), QRectF(mm(100), 0, mm(30), mm(5)), QStringLiteral("Subtotal"), negrito);
    subtotal.total(QStringLiteral("subtotal"), QRectF(mm(130), 0, mm(40), mm(5)), Agregado::Soma, QStringLiteral("valor"), kMoedaCobranca, negrito);
    // The height grows with the texts: 8 mm for the total line plus 5 for each text. Eight texts
    // give 48 mm, and the last one runs from 43 to 48, so it just fits.
    Banda& total = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("total"), mm(8 + 5 * textos.size()));
    total.campoGrupo = QStringLiteral("codigo_cliente");
    // Breaks the page after each customer's total and texts, so that no notice shares a sheet with
    // the next customer's.
    total.novaPaginaDepois = true;
    total.texto(QStringLiteral("total_legenda"), QRectF(mm(100), 0, mm(30), mm(5)), QStringLiteral("Total Geral:"), negrito);
    total.total(QStringLiteral("total_geral"), QRectF(mm(130), 0, mm(40), mm(5)), Agregado::Soma, QStringLiteral("valor"), kMoedaCobranca, negrito);
    // Printed as parameter fields, not fixed text, which is why the names must match those
    // declared at the top. An empty line still takes up its 5 mm.
    for (int i = 0; i < textos.size(); ++i)
        total.campo(QStringLiteral("texto%1").arg(i + 1), QRectF(0, mm(8 + 5 * i), mm(200), mm(5)), QStringLiteral("Param.p%1").arg(i + 1), normal);
    return r;
}

// Both ends of the period are inclusive, and EXISTS yields one row, hence one letter, per customer
// however many titles fall in it. Without cliente a null integer is bound and the code condition
// lets everyone through. The column names selected here are the ones the letter's expressions use.
std::shared_ptr<report::VisaoDados> ClientesCartaCobranca(QSqlDatabase db, const QDate& de, const QDate& ate, std::optional<int> cliente)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT c.codigo, c.nome, c.endereco, c.bairro, c.nome_cidade, c.nome_estado, c.cep, c.numero FROM clientes c "
                                    "WHERE EXISTS (SELECT 1 FROM receber r WHERE r.codigo_cliente = c.codigo AND r.vencimento BETWEEN :pDe AND :pAte) "
                                    "AND (CAST(:pCod AS INTEGER) IS NULL OR c.codigo = :pCod) ORDER BY c.nome, c.codigo"),
                     {{QStringLiteral(":pDe"), de},
                      {QStringLiteral(":pAte"), ate},
                      {QStringLiteral(":pCod"), cliente ? QVariant(*cliente) : QVariant(QMetaType(QMetaType::Int))}});
    return report::VisaoDados::daConsulta(q);
}

// Lays out one letter per row of clientes. There are no groups: a single detail band carries the
// whole letter, so its items are placed by their distance from the top of that band.
std::unique_ptr<report::Relatorio> RelatorioCartaCobranca(std::shared_ptr<report::VisaoDados> clientes, const EmitenteAviso& e,
                                                          const QDate& hoje, const QDate& de, const QDate& ate)
{
    using namespace report;
    using report::mm;
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Carta de Cobrança");
    r->papel = Papel::a4();
    r->setDados(std::move(clientes));
    r->declararParametro(QStringLiteral("Pcabecalho"), QStringLiteral("Relatório De "));
    r->declararParametro(QStringLiteral("Pempresa"), QStringLiteral("Empresa ......"));
    r->declararParametro(QStringLiteral("Pobs"), QStringLiteral("Período De ") + de.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Até ") +
                                                     ate.toString(QStringLiteral("dd/MM/yyyy")));
    r->declararParametro(QStringLiteral("pNomeFantasia"), e.nomeFantasia);
    // The day is written without a leading zero, as in "5 de", unlike the dd/MM/yyyy dates of the
    // period.
    r->declararParametro(QStringLiteral("pDataCarta"), e.cidade + QStringLiteral(", ") + QString::number(hoje.day()) + QStringLiteral(" de ") +
                                                          funcoes::MesExtenso(hoje.month()) + QStringLiteral(" de ") + QString::number(hoje.year()));
    const Fonte normal = Fonte::arial(11), negrito = Fonte::arial(11, true);
    // The band is 250 mm high and forces a new page after itself, so two customers don't share a
    // sheet.
    Banda& carta = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("carta"), mm(250));
    carta.novaPaginaDepois = true;
    carta.campo(QStringLiteral("destinatario"), QRectF(0, mm(10), mm(200), mm(6)), QStringLiteral("'Ao Sr(a) ' + nome"), negrito);
    carta.campo(QStringLiteral("endereco"), QRectF(0, mm(16), mm(200), mm(6)),
                QStringLiteral("endereco + ' Nº ' + numero + ' - ' + nome_cidade + '/' + nome_estado"), normal);
    carta.campo(QStringLiteral("data"), QRectF(0, mm(30), mm(200), mm(6)), QStringLiteral("Param.pDataCarta"), normal, Alinhamento::Direita);
    carta.texto(QStringLiteral("vocativo"), QRectF(0, mm(44), mm(200), mm(6)), QStringLiteral("Prezado (a) Senhor (a)"), normal);
    const QStringList corpo{
        QStringLiteral("Consta em nossos registros um débito em aberto em seu nome, referente a compras realizadas em nossa loja."),
        QStringLiteral("Solicitamos que o pagamento seja efetuado, ou que compareça à nossa loja, no prazo de 2 (dois) dias a contar do "
                       "recebimento desta."),
        QStringLiteral("Não havendo a regularização nesse prazo, seu nome será incluído nos serviços de proteção ao crédito e o título "
                       "será encaminhado a cartório para protesto."),
        QStringLiteral("Reiteramos, portanto, a cobrança, com o mesmo prazo de 2 (dois) dias para a quitação."),
        QStringLiteral("Caso o débito já tenha sido quitado, pedimos que desconsidere esta carta e nos apresente o comprovante de pagamento.")};
    // Paragraphs start at 56 mm and advance by 16, each box being 14 high, which leaves a gap of
    // 2. Five paragraphs sit at 56, 72, 88, 104 and 120, and y ends at 136.
    double y = 56;
    for (int i = 0; i < corpo.size(); ++i) {
        Item& m = carta.memo(QStringLiteral("paragrafo%1").arg(i + 1), QRectF(0, mm(y), mm(200), mm(14)), corpo[i], normal, false);
        // The texts are longer than a line, so they need wrapping inside their 14 mm box.
        m.quebraLinha = true;
        y += 16;
    }
    // The closing is placed relative to y and so follows the paragraphs: 142, 160 and 166 mm with
    // five of them. The signature ends at y + 36, so up to nine paragraphs stay within the 250 mm
    // band.
    carta.texto(QStringLiteral("despedida"), QRectF(0, mm(y + 6), mm(200), mm(6)), QStringLiteral("Respeitosamente,"), normal);
    carta.texto(QStringLiteral("depto"), QRectF(0, mm(y + 24), mm(200), mm(6)), QStringLiteral("Depto Financeiro"), negrito);
    carta.campo(QStringLiteral("assinante"), QRectF(0, mm(y + 30), mm(200), mm(6)), QStringLiteral("Param.pNomeFantasia"), normal);
    return r;
}

namespace {

// Runs a query and returns its first column, trimmed, for the three place lists below. Other
// selected columns would be ignored.
QStringList listaCobranca(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p = {})
{
    QSqlQuery q(db);
    funcoes::Executa(q, sql, p);
    // The list starts with an empty entry, so it is never empty itself. An empty place is what the
    // notice's query reads as no filter.
    QStringList r{QString()};
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
}

}  // namespace

QStringList EstadosCobranca(QSqlDatabase db)
{
    return listaCobranca(db, QStringLiteral("SELECT DISTINCT sigla_estado FROM cidades ORDER BY sigla_estado"));
}

// Taken from the customers themselves, so a district appears only if some customer has it. Null
// and empty ones are skipped because the list already opens with an empty entry.
QStringList BairrosCobranca(QSqlDatabase db)
{
    return listaCobranca(db, QStringLiteral("SELECT DISTINCT bairro FROM clientes WHERE COALESCE(bairro, '') <> '' ORDER BY bairro"));
}

// Matches the state exactly, so the list belongs to one uf and has to be read again when that
// changes. This fits the notice's query, where a city without a state has no effect.
QStringList CidadesCobranca(QSqlDatabase db, const QString& uf)
{
    return listaCobranca(db, QStringLiteral("SELECT nome_cidade FROM cidades WHERE sigla_estado = :pUF ORDER BY nome_cidade"),
                         {{QStringLiteral(":pUF"), uf}});
}

}  // namespace ContasReceber
