/*
 * Turns the values of one appointment into a one-band A4 report and sends it to the output. The
 * printing function reads the sheet's values by row code, station and date, hands them to the
 * layout function and runs the report it gets back. The layout function touches neither the
 * database nor the screen, so the same values give the same page. Positions are fixed millimetres
 * from the top of the band, so adding or resizing a block means checking the ones below it.
 */
#include "orders/agenda/ficha_agenda.h"

#include "orders/comum/pagina.h"
#include "platform/report/saida.h"
#include "shell/funcoes_sql.h"

namespace orders::agenda {

namespace {

// An invalid date gives an empty text, so a missing birth date leaves its label with a blank
// beside it.
QString DataFicha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

// The caller owns the returned report. The texts are copied from `f` as they stand, and an empty
// field still keeps its label and place.
std::unique_ptr<report::Relatorio> MontarFichaAtendimento(const FichaAgenda& f)
{
    using namespace report;
    using orders::pagina::U;
    auto r = std::make_unique<Relatorio>();
    r->titulo = U("Ficha de Atendimento");
    r->papel = Papel::a4();
    auto linha = std::make_shared<VisaoDados>(QStringList{QStringLiteral("ficha")});
    // One row in the view makes the detail band print once; the fields come from `f`, not from
    // this row.
    linha->adicionar({1});
    r->setDados(linha);
    r->setParametro(QStringLiteral("nome_empresa"), f.empresa);
    r->setParametro(QStringLiteral("data"), f.dataExtenso);
    r->setParametro(QStringLiteral("nome_dados_empresa"), f.empresa + QStringLiteral(", ") + f.cnpj);
    const Fonte n9 = Fonte::arial(9, true), f9 = Fonte::arial(9), n12 = Fonte::arial(12, true), n14 = Fonte::arial(14, true);
    // The reference points into the report, so `r` must stay alive while the band is filled. The
    // 270 mm hold the lowest box, which ends at 216 mm.
    Banda& b = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("BFicha"), mm(270));
    // the company's heading
    b.texto(QStringLiteral("Empresa"), QRectF(0, 0, mm(190), mm(7)), f.empresa, n14, Alinhamento::Centro);
    b.texto(QStringLiteral("Endereco"), QRectF(0, mm(7), mm(190), mm(5)), f.logradouro + QStringLiteral(", ") + f.numeroEndereco,
            f9, Alinhamento::Centro);
    b.texto(QStringLiteral("Cidade"), QRectF(0, mm(12), mm(190), mm(5)),
            f.cidade + QStringLiteral("   Tel. ") + f.telefone, f9, Alinhamento::Centro);
    b.texto(QStringLiteral("Titulo"), QRectF(0, mm(20), mm(190), mm(8)), U("FICHA GERAL DE ATENDIMENTO NO ESTÚDIO"), n14,
            Alinhamento::Centro);
    // the customer and the model
    const std::vector<std::pair<QString, QString>> dados{
        {U("Data do Atendimento:"), DataFicha(f.data)},
        {U("Modelo:"), f.modelo},
        {U("Nascimento do Modelo:"), DataFicha(f.nascimentoModelo)},
        {U("Cliente:"), f.cliente},
        {U("Nascimento do Cliente:"), DataFicha(f.nascimento)},
        {U("CPF:"), f.cpf},
        {U("RG:"), f.rg},
        {U("Endereço:"), f.endereco + (f.numeroCliente.isEmpty() ? QString() : QStringLiteral(", ") + f.numeroCliente)},
        {U("Bairro:"), f.bairro},
        {U("CEP:"), f.cep},
        {U("Cidade:"), f.cidadeCliente},
        {U("Tel. Comercial:"), f.telefoneEmpresa},
        {U("Tel. Residencial:"), f.telefoneCliente},
        {U("Celular:"), f.celular},
        {U("Indicação:"), f.parceiro}};
    // Fifteen rows, 6 mm apart: the first starts at 32 mm, the last (i = 14) at 32 + 84 = 116 and
    // ends at 121, above the authorisation title at 126. A sixteenth would run from 122 to 127 and
    // overlap that title.
    for (size_t i = 0; i < dados.size(); ++i) {
        const double y = 32 + 6 * double(i);
        b.texto(QStringLiteral("Leg%1").arg(i), QRectF(mm(5), mm(y), mm(45), mm(5)), dados[i].first, n9);
        b.texto(QStringLiteral("Dado%1").arg(i), QRectF(mm(50), mm(y), mm(140), mm(5)), dados[i].second, f9);
    }
    // the authorisation
    b.texto(QStringLiteral("TituloAutorizacao"), QRectF(0, mm(126), mm(190), mm(6)), U("AUTORIZAÇÃO (LEIA ANTES DE ASSINAR)"),
            n12, Alinhamento::Centro);
    b.texto(QStringLiteral("TextoAutorizacao"), QRectF(mm(5), mm(133), mm(180), mm(22)),
            U("Autorizo ") + f.empresa +
                U(" a fotografar a mim ou ao menor que represento e a usar as fotografias deste atendimento, e declaro "
                  "conhecer e aceitar as normas do estúdio."),
            f9);
    b.texto(QStringLiteral("LocalData"), QRectF(mm(5), mm(158), mm(180), mm(5)), f.dataExtenso, f9);
    b.linha(QStringLiteral("LinhaAssinatura"), QPointF(mm(45), mm(172)), QPointF(mm(145), mm(172)), 0.5);
    // Same left edge and width as the signature line (45 to 145 mm), so the centred name falls
    // under its middle.
    b.texto(QStringLiteral("AssinaCliente"), QRectF(mm(45), mm(173), mm(100), mm(5)), f.cliente, f9, Alinhamento::Centro);
    b.texto(QStringLiteral("DadosEmpresa"), QRectF(mm(5), mm(181), mm(180), mm(5)), f.empresa + QStringLiteral(", ") + f.cnpj,
            f9, Alinhamento::Centro);
    // the attendance
    b.texto(QStringLiteral("TituloAtendimento"), QRectF(0, mm(192), mm(190), mm(6)), U("DADOS DO ATENDIMENTO"), n12,
            Alinhamento::Centro);
    const std::vector<std::pair<QString, QString>> atendimento{{U("Tipo de Serviço"), f.tipoServico},
                                                               {U("Data"), DataFicha(f.data)},
                                                               {U("Recepcionado(a) por"), f.vendedor},
                                                               {U("Observação"), f.obs}};
    // Four columns of 45 mm with a 1 mm gap: the last starts at 5 + 138 = 143 and ends at 188,
    // inside the 190 mm used by the headings. A fifth would end at 234, wider than the A4 sheet.
    for (size_t i = 0; i < atendimento.size(); ++i) {
        const double x = 5 + 46 * double(i);
        b.texto(QStringLiteral("LegAt%1").arg(i), QRectF(mm(x), mm(200), mm(45), mm(5)), atendimento[i].first, n9);
        b.texto(QStringLiteral("At%1").arg(i), QRectF(mm(x), mm(206), mm(45), mm(10)), atendimento[i].second, f9);
    }
    return r;
}

// True only when the output ran and reported no error. Failures reach the user through `quem`, so
// the caller needs no message of its own for them.
bool ImprimirFichaAtendimento(QSqlDatabase db, int codigo, int estacao, const QDate& hoje, platform::Interlocutor& quem)
{
    // The try spans reading, layout and output, so a standard exception from any of the three
    // becomes a message and false.
    try {
        const auto r = MontarFichaAtendimento(LerFicha(db, codigo, estacao, hoje));
        report::ConfiguracaoSaida saida;
        saida.tituloPreview = r->titulo;
        const report::ResultadoSaida s = report::executar(*r, saida);
        // An error text decides first, whatever `executado` says; without one, an output that did
        // not run returns false with no message.
        if (!s.erro.isEmpty()) {
            quem.erro(s.erro);
            return false;
        }
        return s.executado;
    } catch (const std::exception& e) {
        quem.erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
}

}  // namespace orders::agenda
