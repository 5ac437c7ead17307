// The pharmacy's monthly reports to the health authority: the prescription notifications of type A
// (`tipo_receita` 4) or B (2) dispensed in a month, and the controlled medicines received in it.
// The month line names the month in words and the year (the acquisitions: their period); the establishment's pharmacist comes from
// the station's emitter row. The authority's form around the rows: its heading with the licence and
// stamp spaces once, the establishment on every page, and the signature, receipt and return lines
// at the foot of every page.
#include "declaracoes_estoque.h"
#include "fragmentos_estoque.h"

#include "platform/report/modelo.h"
#include "platform/report/relatorio.h"

#include <algorithm>

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_estoque {

namespace {

// Indexed by the month minus one, so the order must stay that of the calendar. The text is UTF-8
// (MARÇO has a letter outside ASCII) and has to be read with fromUtf8.
const char* const kMesesNotificacao[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                                         "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

// Set as `depoisConsultar`, it leaves its results in the execution: the month or period line in
// `obs`, and two parameters that layoutNotificacao prints in the heading. The database argument
// goes unused, since the values come from the filters and the emitter's row.
void linhaDoMesNotificacao(relatorios::Execucao& e, QSqlDatabase)
{
    // An empty or non-numeric month converts to 0, and the range test below then gives an empty
    // name instead of reading outside the table. Month 3 reads entry 2, MARÇO.
    const int mes = e.valores.valores.value(QStringLiteral("mes")).trimmed().toInt();
    const QString nome = mes >= 1 && mes <= 12 ? QString::fromUtf8(kMesesNotificacao[mes - 1]) : QString();
    const auto campo = [](const char* c) { return relatorios::parametrosNFE()->campo(QString::fromLatin1(c)).toString(); };
    // Begins with spaces because it is appended to either form of the line below.
    const QString farmaceutico =
        QStringLiteral("   NOME DO FARMACÊUTICO RESPONSÁVEL E CR: ") + campo("responsavel") + QStringLiteral(", ") + campo("cf_responsavel");
    // `Q` is the value of the acquisitions in the `tipo` filter. Their line repeats the two dates
    // as typed; for A and B it reads, for month 3 of 2024, "MÊS: MARÇO   EXERCÍCIO: 2024".
    if (e.valores.valores.value(QStringLiteral("tipo")) == QLatin1String("Q"))
        e.obs = QStringLiteral("Período De ") + e.valores.valores.value(QStringLiteral("de")).trimmed() + QStringLiteral(" Até ")
                + e.valores.valores.value(QStringLiteral("ate")).trimmed() + farmaceutico;
    else
        e.obs = QStringLiteral("MÊS: ") + nome + QStringLiteral("   EXERCÍCIO: ") + e.valores.valores.value(QStringLiteral("ano")).trimmed()
                + farmaceutico;
    // the establishment as the run found it, for every page's heading
    e.parametros[QStringLiteral("pEstabelecimento")] = QStringLiteral("NOME DO ESTABELECIMENTO: ") + campo("emitente_razaosocial").trimmed();
    // The order is street, district, number, then city and state. The separators are fixed, so an
    // empty field still leaves its comma. The parameter's name must match the one the heading's
    // field reads.
    e.parametros[QStringLiteral("pEndereco")] = QStringLiteral("ENDEREÇO: ") + campo("emitente_logradouro").trimmed() + QStringLiteral(", ")
                                                + campo("emitente_bairro").trimmed() + QStringLiteral(", ") + campo("emitente_numero").trimmed()
                                                + QStringLiteral(", ") + campo("emitente_cidade").trimmed() + QStringLiteral(" - ")
                                                + campo("emitente_uf").trimmed();
}

// the month and year chosen, as a half-open range of dates
const QString kMesNotificacao = QStringLiteral(
    " >= make_date(CAST(:wANO AS INTEGER), CAST(:wMES AS INTEGER), 1) AND %1 < make_date(CAST(:wANO AS INTEGER), "
    "CAST(:wMES AS INTEGER), 1) + INTERVAL '1 month' ");

// The standard page of the rows with the authority's blocks added.
std::unique_ptr<report::Relatorio> layoutNotificacao(const relatorios::Execucao& e)
{
    using report::Fonte;
    using report::mm;
    using report::PapelBanda;
    // Works on copies so the declared variant keeps its layout. Clearing `layoutProprio` in the
    // copy makes montarRelatorio build the standard page instead of coming back to this function.
    // The execution only points to `padrao`, which therefore has to live until that call is over.
    relatorios::VarianteDecl padrao = *e.variante;
    padrao.layoutProprio = nullptr;
    relatorios::Execucao linhas = e;
    linhas.variante = &padrao;
    const auto campo = [](const char* c) { return relatorios::parametrosNFE()->campo(QString::fromLatin1(c)).toString().trimmed(); };
    // The blocks below extend this page and look up its bands by name; if `cabecalho` or `pagina`
    // isn't there, that block is left out.
    auto r = relatorios::montarRelatorio(linhas, campo("emitente_nomefantasia"));
    // The width between the side margins, converted by mm() like the other measures here, so the
    // blocks follow the paper chosen.
    const double largura = mm(r->papel.tamanhoMm.width() - r->papel.margemEsquerda - r->papel.margemDireita);
    const Fonte dez = Fonte::arial(10), negrito = Fonte::arial(10, true), oito = Fonte::arial(8, true);

    // once, before the rows: the authority's spaces and the establishment's licence and stamp
    report::Banda& abertura = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("autoridade"), mm(22));
    abertura.texto(QStringLiteral("secretaria"), QRectF(0, 0, largura, mm(5)), QStringLiteral("SECRETARIA DE SAÚDE:_____________________________"),
                   dez, Alinhamento::Direita);
    abertura.texto(QStringLiteral("autoridade_sanitaria"), QRectF(0, mm(5), largura, mm(5)),
                   QStringLiteral("Autoridade Sanitária:_____________________________"), dez, Alinhamento::Direita);
    abertura.texto(QStringLiteral("licenca"), QRectF(0, mm(11), largura / 2, mm(5)), QStringLiteral("Nº DA LICENÇA DE FUNCIONAMENTO"), negrito);
    abertura.texto(QStringLiteral("carimbo"), QRectF(largura / 2, mm(11), largura / 2, mm(5)), QStringLiteral("CARIMBO DO C.N.P.J"), negrito);
    // The left box stops 2 mm short of the middle to keep a gap between the two. Both end at 21
    // mm, inside the band's 22.
    abertura.retangulo(QStringLiteral("licenca_espaco"), QRectF(0, mm(16), largura / 2 - mm(2), mm(5)));
    abertura.retangulo(QStringLiteral("carimbo_espaco"), QRectF(largura / 2, mm(16), largura / 2, mm(5)));

    // every page: the establishment under the heading
    if (report::Banda* cab = r->banda(QStringLiteral("cabecalho"))) {
        // The band's present height is where the standard heading ends; the new lines start there,
        // and the height is raised afterwards to hold them.
        const double y = cab->altura;
        for (const char* p : {"pEstabelecimento", "pEndereco"})
            if (!r->temParametro(QString::fromLatin1(p))) r->declararParametro(QString::fromLatin1(p));
        // The fields read parameters, not fixed text, so they show what linhaDoMesNotificacao
        // stored for this run. The loop above declares the two names first, and only when they are
        // missing.
        cab->campo(QStringLiteral("estabelecimento"), QRectF(0, y + mm(0.5), largura, mm(4)), QStringLiteral("Param.pEstabelecimento"), oito);
        cab->campo(QStringLiteral("endereco"), QRectF(0, y + mm(4.5), largura, mm(4)), QStringLiteral("Param.pEndereco"), oito);
        // The texts end at 8.5 mm below the old heading, and the rule at 9 mm becomes the band's
        // new lower edge.
        cab->linha(QStringLiteral("regra_estabelecimento"), QPointF(0, y + mm(9)), QPointF(largura, y + mm(9)));
        cab->altura = y + mm(9);
    }

    // every page, at its foot: the pharmacist's signature, who received the report and its return
    if (report::Banda* pe = r->banda(QStringLiteral("pagina"))) {
        // As in the heading, the blocks go below what the foot already holds, with their offsets
        // counted from its old height.
        const double y = pe->altura;
        pe->texto(QStringLiteral("assinatura"), QRectF(0, y + mm(2), mm(70), mm(4)), QStringLiteral("ASSINATURA DO RESPONSÁVEL TÉCNICO:"), oito);
        pe->linha(QStringLiteral("assinatura_linha"), QPointF(mm(70), y + mm(5.5)), QPointF(largura, y + mm(5.5)));
        const struct {
            const char* texto;
            double x, ate;  // the caption's place and where its blank ends (mm)
        } recebimento[] = {{"RECEBIDO POR:", 0, 80}, {"RG:", 82, 115}, {"ORGÃO/SETOR:", 117, 165}, {"DATA:", 167, 195}};
        // Two rows of the same blanks, one for whoever receives the report and one more below it,
        // at 8 and 13 mm.
        for (int l = 0; l < 2; ++l) {
            const double yl = y + mm(8 + 5.0 * l);
            for (const auto& k : recebimento) {
                // Row and position make the name distinct: the RG caption of the second row is
                // `recebido1_82`.
                const QString nome = QStringLiteral("recebido%1_%2").arg(l).arg(int(k.x));
                // The caption's width is estimated at 1.9 mm a character plus 1. It counts
                // characters after decoding, not bytes: "ORGÃO/SETOR:" has 12, so 23.8 mm, and its
                // blank runs from 140.8 to 165 mm.
                const double w = mm(QString::fromUtf8(k.texto).size() * 1.9 + 1);
                pe->texto(nome, QRectF(mm(k.x), yl, w, mm(4)), QString::fromUtf8(k.texto), oito);
                // The blank begins where the caption's box ends and is cut at the printable width,
                // so the last one, meant to reach 195 mm, can't run into the margin on narrower
                // paper.
                pe->linha(nome + QStringLiteral("_linha"), QPointF(mm(k.x) + w, yl + mm(3.5)), QPointF(std::min(mm(k.ate), largura), yl + mm(3.5)));
            }
        }
        pe->texto(QStringLiteral("devolvido"), QRectF(0, y + mm(18.5), largura, mm(4)), QStringLiteral("DEVOLVIDO EM: ____/____/____"), oito);
        // The return line ends at 22.5 mm, so 23 holds the whole block; a line added below it
        // needs this raised.
        pe->altura = y + mm(23);
    }
    return r;
}

}  // namespace

// Declares one report with three variants: the two notification types, which differ in title and
// `tipo_receita`, and the acquisitions, with their own query and columns. All share the layout and
// the step after the query.
Declaracao Notificacoes()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorionotificacoes");
    r.caption = QStringLiteral("Relatório");
    // The standard period is turned off because the filters below carry the dates: a month and
    // year, or a pair of days.
    r.periodo.tem = false;
    // The options have empty fragments because they don't alter a query; their letter selects the
    // variant, enables the other filters and decides the form of the month line. A letter changed
    // here must change in those places too.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Receita Tipo A"), QStringLiteral("A"), {}},
                                           {QStringLiteral("Receita Tipo B"), QStringLiteral("B"), {}},
                                           {QStringLiteral("Aquisições de Medicamentos"), QStringLiteral("Q"), {}}}),
                 relatorios::filtroInteiro(QStringLiteral("mes"), QStringLiteral("Mês:"), {}, QStringLiteral(":wMES")),
                 relatorios::filtroInteiro(QStringLiteral("ano"), QStringLiteral("Ano:"), {}, QStringLiteral(":wANO")),
                 relatorios::filtroData(QStringLiteral("de"), QStringLiteral("De:"), {}, QStringLiteral(":wDE")),
                 relatorios::filtroData(QStringLiteral("ate"), QStringLiteral("Ate:"), {}, QStringLiteral(":wATE"))};
    // the notifications are of a month and year, the acquisitions of a period: each pair only for its kind
    for (size_t i = 1; i < r.filtros.size(); ++i) {
        r.filtros[i].mensagemVazio = QStringLiteral("Período incorreto!");
        r.filtros[i].habilitadoPor = QStringLiteral("tipo");
        // Goes by position: 1 and 2 are the month and year, for A and B; 3 and 4 are the two
        // dates, for Q. Reordering the filters would also misplace the limits and defaults set
        // below.
        r.filtros[i].habilitadoEm = i <= 2 ? QStringList{QStringLiteral("A"), QStringLiteral("B")} : QStringList{QStringLiteral("Q")};
    }
    // the month and year make the first day of the month; the year is one of the reports' years (a
    // six-digit year has a first day, but not the server's timestamp a month later)
    r.filtros[1].minimo = 1;
    r.filtros[1].maximo = 12;
    r.filtros[2].minimo = 2000;
    r.filtros[2].maximo = 2050;
    // The factory runs once, at registration, so today's month and year are taken on opening; set
    // in the factory, they would go stale in a program left running into the next month.
    r.aoAbrir = [](Declaracao& d) {
        const QDate hoje = QDate::currentDate();
        d.filtros[1].padraoTexto = QString::number(hoje.month());
        d.filtros[2].padraoTexto = QString::number(hoje.year());
    };
    r.depoisConsultar = &linhaDoMesNotificacao;
    VarianteDecl receitas;
    receitas.papel = report::Papel::carta();
    receitas.colunas = {ColunaRelatorio(QStringLiteral("Paciente"), QStringLiteral("paciente"), 30),
                        ColunaRelatorio(QStringLiteral("Medicamento"), QStringLiteral("descricao"), 30),
                        ColunaRelatorio(QStringLiteral("Apresentação, Concentração"), QStringLiteral("apresentacao"), 28),
                        ColunaRelatorio(QStringLiteral("Nº da Notificação de Receita"), QStringLiteral("numero_receita"), 22),
                        ColunaRelatorio(QStringLiteral("Nome Prescritor"), QStringLiteral("nome_prescritor"), 28),
                        ColunaRelatorio(QStringLiteral("Lote"), QStringLiteral("lote"), 16),
                        ColunaRelatorio(QStringLiteral("CR do Prescritor"), QStringLiteral("nro_reg_profissional"), 16),
                        ColunaRelatorio(QStringLiteral("Qtde Prescrita"), QStringLiteral("qtd"), 12, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Qtde Dispensada"), QStringLiteral("qtd"), 12, Alinhamento::Direita)};
    // Each pass copies the common paper and columns and adds what differs: type A reads
    // `tipo_receita` 4, type B reads 2.
    for (const auto& [tipo, codigo] : std::vector<std::pair<const char*, const char*>>{{"A", "4"}, {"B", "2"}}) {
        VarianteDecl v = receitas;
        v.quando = {{QStringLiteral("tipo"), QString::fromLatin1(tipo)}};
        v.titulo = QStringLiteral("Relatório Mensal de Notificação de Receita Tipo  ") + QString::fromLatin1(tipo);
        // The code is put into the first text before the month condition is joined, as each has
        // its own `%1`. For month 12 of 2024 the range runs from 1 December up to, but not
        // including, 1 January 2025, so a sale late on the last day still counts.
        v.consultas = {ConsultaDecl{
            QStringLiteral("receitas"),
            QStringLiteral("SELECT v2.descricao, v1.paciente, v2.lote, v2.apresentacao, v1.numero_receita, v1.nome_prescritor, "
                           "v1.nro_reg_profissional, v2.qtd FROM vendas1_sngpc v1 JOIN vendas2_sngpc v2 ON v2.lancamento = v1.lancamento "
                           "WHERE v1.tipo_receita = %1 AND v1.data_venda ")
                    .arg(QString::fromLatin1(codigo))
                + kMesNotificacao.arg(QStringLiteral("v1.data_venda")) + QStringLiteral(" ORDER BY v1.data_venda, v1.lancamento, v2.pk")}};
        v.layoutProprio = &layoutNotificacao;
        r.variantes.push_back(v);
    }
    // Has no `quando` and is added after the two that do, leaving it for the remaining choice, Q.
    VarianteDecl aquisicoes;
    aquisicoes.titulo = QStringLiteral("Relatório de Aquisições de Medicamentos");
    aquisicoes.papel = report::Papel::carta();
    // Takes the range from the filters' `:wDE` and `:wATE`, both days included, and goes by the
    // date of receipt, not that of the invoice.
    aquisicoes.consultas = {ConsultaDecl{
        QStringLiteral("aquisicoes"),
        QStringLiteral("SELECT e1.dta_recebe, e1.datanotafiscal, e1.numeronotafiscal, e1.cnpj, e2.nome_produto, e2.apresentacao, e2.quantidade "
                       "FROM entrada1_sngpc e1 JOIN entrada2_sngpc e2 ON e2.lancamento = e1.lancamento WHERE e1.dta_recebe "
                       "BETWEEN :wDE AND :wATE ORDER BY e1.dta_recebe, e1.lancamento, e2.pk")}};
    aquisicoes.colunas = {ColunaRelatorio(QStringLiteral("Data Compra"), QStringLiteral("dta_recebe"), 22),
                          ColunaRelatorio(QStringLiteral("Data da Nota Fiscal"), QStringLiteral("datanotafiscal"), 24),
                          ColunaRelatorio(QStringLiteral("No. Nota Fiscal"), QStringLiteral("numeronotafiscal"), 22, Alinhamento::Direita),
                          ColunaRelatorio(QStringLiteral("CNPJ do Fornecedor"), QStringLiteral("cnpj"), 34),
                          ColunaRelatorio(QStringLiteral("Medicamento"), QStringLiteral("nome_produto"), 40),
                          ColunaRelatorio(QStringLiteral("Apresentação, Concentração"), QStringLiteral("apresentacao"), 38),
                          ColunaRelatorio(QStringLiteral("Qtde"), QStringLiteral("quantidade"), 20, Alinhamento::Direita, {}, true)};
    // Applies to the quantity's total, and back() finds that column only while it is the last one.
    aquisicoes.colunas.back().mascaraTotal = QStringLiteral("#,##0.##");
    aquisicoes.layoutProprio = &layoutNotificacao;
    r.variantes.push_back(aquisicoes);
    return r;
}

}  // namespace relatorios_estoque
