/*
 * Lays out a free receipt as a one-band A4 report and looks up the customer it names.
 * ClienteDoRecibo fills the name and address of a DadosReciboAvulso, and RelatorioReciboAvulso
 * turns the finished struct into named text parameters that the band's expressions then read. The
 * report is only built here; the caller owns it and decides where it goes.
 */
#include "finance/receivables/recibo_avulso.h"

#include "platform/report/mascara.h"
#include "platform/report/modelo.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlQuery>

namespace ContasReceber {

// All values are turned into text before the layout begins, so the report has no data rows and its
// fields read nothing but parameters.
std::unique_ptr<report::Relatorio> RelatorioReciboAvulso(const DadosReciboAvulso& d)
{
    using namespace report;
    using report::mm;
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Impressão de Recibo Avulso");
    r->papel = Papel::a4();
    const EmitenteRecibo& e = d.emitente;
    // A negative amount is shown in parentheses by the second half of the mask. The day, month
    // name and year are separate parameters because the date line joins them with " De "; an
    // invalid date leaves all three empty.
    const std::vector<std::pair<const char*, QString>> parametros{
        {"Pcabecalho", QStringLiteral("Impressão de Recibo Avulso")},
        {"PEmpresa", e.nomeFantasia},
        {"pTelefone", e.telefone},
        {"pValor", formatarNumero(Decimal::fromCurrency(d.valor), QStringLiteral("#,##0.00;(#,##0.00)"))},
        {"pValorExte", funcoes::Extenso(d.valor)},
        {"pRefProd", d.referente.toUpper()},
        {"pCidadeCli", d.cidade},
        {"pDiasCli", d.data.isValid() ? QString::number(d.data.day()) : QString()},
        {"pMesCli", d.data.isValid() ? funcoes::MesExtenso(d.data.month()) : QString()},
        {"pAno", d.data.isValid() ? QString::number(d.data.year()) : QString()},
        {"pEnderecoEmp", e.logradouro + QLatin1Char(',') + e.numero},
        {"pCidadeEmp", e.cidade},
        {"pEstadoEmp", e.uf},
        {"pCepEmp", e.cep},
        {"pNomeCli", d.nomeCliente},
        {"pEnderecoCli", d.enderecoCliente}};
    for (const auto& [nome, valor] : parametros) r->declararParametro(QString::fromLatin1(nome), valor);
    const Fonte normal = Fonte::arial(11), negrito = Fonte::arial(11, true), titulo = Fonte::arial(14, true);
    // The band must stay taller than the 128 mm frame drawn inside it, and the frame must enclose
    // the lines placed below, the last of which ends at 112 mm.
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("recibo"), mm(130));
    b.retangulo(QStringLiteral("moldura"), QRectF(0, 0, mm(200), mm(128)));
    b.campo(QStringLiteral("empresa"), QRectF(mm(5), mm(4), mm(130), mm(7)), QStringLiteral("Param.PEmpresa"), negrito);
    b.texto(QStringLiteral("titulo"), QRectF(mm(5), mm(14), mm(120), mm(8)), QStringLiteral("RECIBO DE PAGAMENTO"), titulo);
    b.campo(QStringLiteral("valor"), QRectF(mm(130), mm(14), mm(65), mm(8)), QStringLiteral("'Valor: ' + Param.pValor"), titulo,
            Alinhamento::Direita);
    // the body: each line a caption and its parameter, long texts wrapping
    const std::vector<std::pair<const char*, const char*>> linhas{{"recebemos", "'Recebemos de: ' + Param.pNomeCli"},
                                                                  {"endereco", "'Endereço: ' + Param.pEnderecoCli"},
                                                                  {"importancia", "'A importância de: ' + Param.pValorExte"},
                                                                  {"referente", "'Referente à: ' + Param.pRefProd"}};
    double y = 28;
    // The expressions contain accented captions such as "Endereço", so they are read as UTF-8; the
    // item names are plain ASCII.
    for (const auto& [nome, expressao] : linhas) {
        Item& m = b.memo(QString::fromLatin1(nome), QRectF(mm(5), mm(y), mm(190), mm(12)), QString::fromUtf8(expressao), normal);
        m.quebraLinha = true;
        // Each text box is 12 mm high and the step is 13, leaving 1 mm between them. The four
        // lines start at 28, 41, 54 and 67, and y ends at 80.
        y += 13;
    }
    // From here on positions are relative to the y the loop left: the closing sentence at 80 mm,
    // the date at 89, the signature at 98 and the company's address at 106. Another entry in
    // linhas moves all of them down by 13 mm.
    b.texto(QStringLiteral("clareza"), QRectF(mm(5), mm(y), mm(190), mm(6)), QStringLiteral("Para maior clareza firmamos o presente."), normal);
    b.campo(QStringLiteral("data"), QRectF(mm(5), mm(y + 9), mm(190), mm(6)),
            QStringLiteral("Param.pCidadeCli + ', ' + Param.pDiasCli + ' De ' + Param.pMesCli + ' De ' + Param.pAno"), normal, Alinhamento::Direita);
    b.campo(QStringLiteral("emitente"), QRectF(mm(5), mm(y + 18), mm(120), mm(6)), QStringLiteral("'Emitente ' + Param.PEmpresa"), normal);
    b.texto(QStringLiteral("assinatura"), QRectF(mm(110), mm(y + 18), mm(85), mm(6)), QStringLiteral("Assinatura: ______________________"), normal);
    b.campo(QStringLiteral("endereco_empresa"), QRectF(mm(5), mm(y + 26), mm(190), mm(6)),
            QStringLiteral("'Endereço: ' + Param.pEnderecoEmp + '  Cidade: ' + Param.pCidadeEmp + ' - ' + Param.pEstadoEmp"), normal);
    return r;
}

// A customer whose name is null gives an empty string, which stays distinct from nullopt, the
// answer for an unknown code.
std::optional<QString> NomeClienteRecibo(QSqlDatabase db, qlonglong codigo)
{
    const QVariant nome = funcoes::ValorSQL(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :nCod"),
                                            {{QStringLiteral(":nCod"), codigo}}, db);
    if (!nome.isValid()) return std::nullopt;
    return nome.toString();
}

// When no customer is found d is left untouched, so a struct filled earlier keeps its former name
// and address; pass one whose customer fields are empty.
void ClienteDoRecibo(QSqlDatabase db, qlonglong codigo, DadosReciboAvulso& d)
{
    QSqlQuery q(db);
    // Zero and negative codes are all looked up as code 0.
    funcoes::Executa(q, QStringLiteral("SELECT codigo, nome, endereco FROM clientes WHERE codigo = :pCod"),
                     {{QStringLiteral(":pCod"), codigo > 0 ? codigo : 0}});
    if (q.next()) {
        d.nomeCliente = q.value(1).toString().trimmed();
        d.enderecoCliente = q.value(2).toString().trimmed();
    }
}

}  // namespace ContasReceber
