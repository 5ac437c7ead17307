#include "sales/print/impressao_venda.h"

#include "sales/print/boletos_venda.h"
#include "sales/print/impressos_extras.h"
#include "sales/print/recibo_texto.h"
#include "sales/print/tickets.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

namespace UFuncoesVendas {

namespace {

QString Im(const char* t) { return QString::fromUtf8(t); }

// Whether the sale is printed at all: without a question by the automatic flags, else by the
// answer with the default button of the sale's kind.
bool imprimirVenda(const Registro& venda, const AjustesImpressao& a, const Pergunta& pergunta)
{
    const QString np = venda.Texto(Im("np")).trimmed().toUpper();
    if (np == QLatin1String("P") ? a.venda.Logico(Im("imprimir_automaticamente"))
                                 : a.venda.Logico(Im("imprimir_automaticamente_fiscal")))
        return true;
    const QString tipo = venda.Texto(Im("tipo")).trimmed().toUpper();
    if (tipo != QLatin1String("V") && tipo != QLatin1String("P")) return false;
    return pergunta(Im("Deseja imprimir a venda?"));
}

}  // namespace

DecisaoImpressao DecidirImpressao(const Registro& venda, const AjustesImpressao& a, bool previa, bool reentrada,
                                  bool temRomaneio, const Pergunta& pergunta)
{
    DecisaoImpressao d;
    if (!venda.Existe() || venda.Texto(Im("lancado")).trimmed().toUpper() == QLatin1String("E")) return d;
    d.encontrada = true;
    auto& p = d.passos;
    if (imprimirVenda(venda, a, pergunta)) {
        const QString np = venda.Texto(Im("np")).trimmed().toUpper();
        if (!previa && (np == QLatin1String("S") || np == QLatin1String("N"))) p.push_back(PassoImpressao::Fiscal);
        const bool naoFiscal = previa || np == QLatin1String("P") || a.venda.Logico(Im("segunda_via_pedido"));
        if (naoFiscal) {
            const QString imp = a.Impressora();
            if (imp != QLatin1String("00")) {
                const int vias = a.venda.Inteiro(Im("numero_vias"));
                for (int j = 1; j <= vias; ++j) {
                    if (previa || imp == QLatin1String("01") || imp == QLatin1String("03")) p.push_back(PassoImpressao::Relatorio);
                    else if (imp == QLatin1String("04")) p.push_back(PassoImpressao::ReciboTexto);
                    if (j < vias && a.venda.Logico(Im("pergunta_imprimir_segunda_via")) &&
                        !pergunta(Im("Deseja imprimir outra via?")))
                        break;
                }
                if (a.ramoAtividade == 4) p.push_back(PassoImpressao::FarmaciaPopular);
                if (temRomaneio && pergunta(Im("Deseja imprimir o romaneio?"))) p.push_back(PassoImpressao::Romaneio);
            }
            if (a.venda.Texto(Im("imprimir_etiqueta")).trimmed().toUpper() == QLatin1String("S") &&
                pergunta(Im("Deseja imprimir a etiqueta?")))
                p.push_back(PassoImpressao::Etiqueta);
            if (a.venda.Logico(Im("imprimir_departamento"))) p.push_back(PassoImpressao::Departamentos);
        }
        if (a.venda.Logico(Im("mostrar_preview_apos_impressao_cupom")) && !reentrada) p.push_back(PassoImpressao::Previa);
    }
    if (venda.Texto(Im("boleto")).trimmed().toUpper() == QLatin1String("S") &&
        pergunta(Im("Deseja imprimir o(s) Boleto(s) ?")))
        p.push_back(PassoImpressao::Boletos);
    return d;
}

void ExtrasImpressao::Boletos(QSqlDatabase db, int numero)
{
    RIDOzBoleto boleto;
    ImprimirBoletos(db, numero, boleto);
}

ImpressoraVenda::ImpressoraVenda(QSqlDatabase db, int estacao, ExtrasImpressao* extras, Pergunta pergunta)
    : db_(db), estacao_(estacao), extras_(extras ? extras : &padrao_), pergunta_(std::move(pergunta))
{
    if (!pergunta_) pergunta_ = [](const QString& t) { return funcoes::Pergunta(t); };
}

bool ImpressoraVenda::Imprimir(int numero, bool previa, bool reentrada)
{
    DadosVenda d;
    try {
        if (!DadosVenda::Ler(db_, numero, &d)) {
            funcoes::Alerta(Im("Venda de nº ") + QString::number(numero) + Im(" não foi localizada, verifique!"));
            return false;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(Im("Ocorreu um erro no momento de efetuar a impressão! \r\n") + funcoes::MensagemErroUsuario(e));
        return false;
    }
    if (d.venda.Texto(Im("lancado")).trimmed().toUpper() == QLatin1String("E")) return false;
    try {
        const AjustesImpressao a = AjustesImpressao::Ler(db_);
        const bool romaneio = !LinhasRomaneio(db_, numero).empty();
        const DecisaoImpressao decisao = DecidirImpressao(d.venda, a, previa, reentrada, romaneio, pergunta_);
        executar(numero, d, a, decisao, previa);
    } catch (const std::exception& e) {
        funcoes::Erro(Im("Ocorreu um erro no momento de efetuar a impressão! \r\n") + funcoes::MensagemErroUsuario(e));
    }
    return true;
}

void ImpressoraVenda::executar(int numero, const DadosVenda& d, const AjustesImpressao& a, const DecisaoImpressao& decisao,
                               bool previa)
{
    const bool seta = a.venda.Logico(Im("seta_impressora_padrao"));
    const QString outra = a.venda.Texto(Im("outra_impressora"));
    for (PassoImpressao passo : decisao.passos) {
        switch (passo) {
        case PassoImpressao::Fiscal:
            // The receipt itself is the station's fiscal emitter's, set by the program.
            extras_->Fiscal(numero);
            if (const FiscalEmitter* f = EmissorFiscal()) f->ImprimirDocumento(db_, numero, pergunta_);
            break;
        case PassoImpressao::Relatorio: extras_->Relatorio(numero, previa); break;
        case PassoImpressao::ReciboTexto:
            UFuncoesCaixa::ImprimirComprovante(Im("Venda ") + QString::number(numero),
                                               ReciboTexto(d, a, UFuncoesCaixa::RelogioNegocio::Agora(), pergunta_), seta,
                                               outra);
            break;
        case PassoImpressao::FarmaciaPopular: extras_->FarmaciaPopular(numero); break;
        case PassoImpressao::Romaneio:
            if (a.Impressora() == QLatin1String("04"))
                UFuncoesCaixa::ImprimirComprovante(Im("Romaneio ") + QString::number(numero),
                                                   Romaneio(d.venda, LinhasRomaneio(db_, numero), a,
                                                            UFuncoesCaixa::RelogioNegocio::Agora()),
                                                   true, outra);
            break;
        case PassoImpressao::Etiqueta: extras_->Etiqueta(numero, a.venda.Texto(Im("impressora_etiqueta"))); break;
        case PassoImpressao::Departamentos: ImprimirDepartamentos(db_, d.venda, a, estacao_); break;
        case PassoImpressao::Previa: Imprimir(numero, true, true); break;
        case PassoImpressao::Boletos: extras_->Boletos(db_, numero); break;
        }
    }
}

bool ImpressoraVenda::ImprimirUltimaVenda(int estacao)
{
    const Registro r = Registro::Primeiro(db_, Im("SELECT numero FROM vendas1 WHERE estacao = $1::integer ORDER BY numero "
                                                  "DESC LIMIT 1"),
                                          {QString::number(estacao)});
    Imprimir(static_cast<int>(r.Inteiro(Im("numero"))));
    return false;
}

}  // namespace UFuncoesVendas
