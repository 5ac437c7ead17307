#include "sales/print/impressao_venda.h"

#include "cash/contexto_caixa.h"
#include "finance/slips/boletos_venda.h"
#include "sales/print/impressos_extras.h"
#include "sales/print/recibo_texto.h"
#include "sales/print/relatorio_venda.h"
#include "sales/print/tickets.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

namespace UFuncoesVendas {

namespace {

QString Im(const char* t) { return QString::fromUtf8(t); }

// Whether the sale is printed at all: without a question by the automatic flags, else by the
// answer with the default button of the sale's kind.
bool imprimirVenda(const Registro& venda, const AjustesImpressao& a, const Pergunta& pergunta,
                   const Pergunta& perguntaNao)
{
    const QString np = venda.Texto(Im("np")).trimmed().toUpper();
    if (np == QLatin1String("P") ? a.venda.Logico(Im("imprimir_automaticamente"))
                                 : a.venda.Logico(Im("imprimir_automaticamente_fiscal")))
        return true;
    const QString tipo = venda.Texto(Im("tipo")).trimmed().toUpper();
    if (tipo != QLatin1String("V") && tipo != QLatin1String("P")) return false;
    const bool sim = PerguntaImprimirComSim(venda, a);
    return (sim || !perguntaNao ? pergunta : perguntaNao)(Im("Deseja imprimir a venda?"));
}

// The receipt printer kinds the station's parameters offer ("00 - Não Imprimir Recibo" to "06 -
// Generica 40 Colunas"); an empty or unknown one was never chosen.
bool impressoraEscolhida(const QString& imp)
{
    for (const char* v : {"00", "01", "02", "03", "04", "05", "06"})
        if (imp == QLatin1String(v)) return true;
    return false;
}

}  // namespace

bool PerguntaImprimirComSim(const Registro& venda, const AjustesImpressao& a)
{
    const QString tipo = venda.Texto(Im("tipo")).trimmed().toUpper();
    const QString coluna = tipo == QLatin1String("P") ? Im("pergunta_botao_imprimir_prazo")
                                                      : Im("pergunta_botao_imprimir_vista");
    // 'S' unless the shop chose otherwise (a row older than the column keeps the default)
    const QVariant v = a.venda.Valor(coluna);
    return v.isNull() || a.venda.Texto(coluna).trimmed().toUpper() == QLatin1String("S");
}

const QString& MensagemSemImpressoraVenda()
{
    static const QString m = Im("Nenhuma impressora definida para imprimir nesta estação!\rEscolha a \"Impressora De "
                                "Recibos\" na aba \"Venda 02\" dos parâmetros (01 - Padrão Windows, 03 - Outra "
                                "Impressora ou 04 - Generico).");
    return m;
}

DecisaoImpressao DecidirImpressao(const Registro& venda, const AjustesImpressao& a, bool previa, bool reentrada,
                                  bool temRomaneio, const Pergunta& pergunta, const Pergunta& perguntaNao)
{
    DecisaoImpressao d;
    if (!venda.Existe() || venda.Texto(Im("lancado")).trimmed().toUpper() == QLatin1String("E")) return d;
    d.encontrada = true;
    auto& p = d.passos;
    if (imprimirVenda(venda, a, pergunta, perguntaNao)) {
        const QString np = venda.Texto(Im("np")).trimmed().toUpper();
        if (!previa && (np == QLatin1String("S") || np == QLatin1String("N"))) p.push_back(PassoImpressao::Fiscal);
        const bool naoFiscal = previa || np == QLatin1String("P") || a.venda.Logico(Im("segunda_via_pedido"));
        if (naoFiscal) {
            const QString imp = a.Impressora();
            if (imp != QLatin1String("00")) {
                const int vias = a.venda.Inteiro(Im("numero_vias"));
                // A station that never chose its receipt printer would print nothing and say nothing
                // after a Yes: the user is told where to choose it (the kinds offered that print no
                // receipt stay silent).
                if (!previa && vias >= 1 && !impressoraEscolhida(imp)) {
                    p.push_back(PassoImpressao::SemImpressora);
                } else {
                    for (int j = 1; j <= vias; ++j) {
                        if (previa || imp == QLatin1String("01") || imp == QLatin1String("03"))
                            p.push_back(PassoImpressao::Relatorio);
                        else if (imp == QLatin1String("04")) p.push_back(PassoImpressao::ReciboTexto);
                        if (j < vias && a.venda.Logico(Im("pergunta_imprimir_segunda_via")) &&
                            !pergunta(Im("Deseja imprimir outra via?")))
                            break;
                    }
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
    ::Boletos::PedidoBoletosVenda pedido;
    pedido.agora = TDateTime::fromQDateTime(UFuncoesCaixa::RelogioNegocio::Agora());
    if (componenteBoletos) {
        ::Boletos::ImprimirBoletosVenda(db, numero, *componenteBoletos, pedido, *contexto.quem);
        return;
    }
    RIDOzBoleto boleto;
    ::Boletos::ComponenteBoletoVenda proprio(boleto);
    ::Boletos::ImprimirBoletosVenda(db, numero, proprio, pedido, *contexto.quem);
}

std::function<void(QSqlDatabase, int, int)>& ImpressaoFarmaciaPopular()
{
    static std::function<void(QSqlDatabase, int, int)> f;
    return f;
}

void ExtrasImpressao::FarmaciaPopular(int numero)
{
    if (ImpressaoFarmaciaPopular()) ImpressaoFarmaciaPopular()(contexto.db, contexto.estacao, numero);
}

void ExtrasImpressao::Relatorio(int numero, bool previa)
{
    if (!contexto.ajustes) return;
    ImprimirRelatorioVenda(contexto.db, numero, *contexto.ajustes, previa, contexto.pergunta,
                           caminhoLogo ? caminhoLogo() : QString());
}

void ExtrasImpressao::Etiqueta(int numero, const QString& impressora)
{
    if (contexto.db.isValid()) ImprimirEtiquetaVenda(contexto.db, contexto.estacao, numero, impressora);
}

ImpressoraVenda::ImpressoraVenda(QSqlDatabase db, int estacao, ExtrasImpressao* extras, Pergunta pergunta)
    : db_(db), estacao_(estacao), extras_(extras ? extras : &padrao_), pergunta_(std::move(pergunta))
{
    if (!pergunta_) {
        pergunta_ = [this](const QString& t) { return interlocutor().pergunta(t); };
        perguntaNao_ = [this](const QString& t) { return interlocutor().pergunta(t, QString(), false); };
    }
}

bool ImpressoraVenda::Imprimir(int numero, bool previa, bool reentrada)
{
    DadosVenda d;
    try {
        if (!DadosVenda::Ler(db_, numero, &d)) {
            interlocutor().alerta(Im("Venda de nº ") + QString::number(numero) + Im(" não foi localizada, verifique!"));
            return false;
        }
    } catch (const std::exception& e) {
        interlocutor().erro(Im("Ocorreu um erro no momento de efetuar a impressão! \r\n") + funcoes::MensagemErroUsuario(e));
        return false;
    }
    if (d.venda.Texto(Im("lancado")).trimmed().toUpper() == QLatin1String("E")) return false;
    try {
        const AjustesImpressao a = AjustesImpressao::Ler(db_);
        const bool romaneio = !LinhasRomaneio(db_, numero).empty();
        const DecisaoImpressao decisao = DecidirImpressao(d.venda, a, previa, reentrada, romaneio, pergunta_, perguntaNao_);
        const ExtrasImpressao::Contexto antes = extras_->contexto;
        extras_->contexto = {db_, estacao_, &a, pergunta_, &interlocutor()};
        try {
            executar(numero, d, a, decisao, previa);
        } catch (...) {
            extras_->contexto = antes;
            throw;
        }
        extras_->contexto = antes;
    } catch (const std::exception& e) {
        interlocutor().erro(Im("Ocorreu um erro no momento de efetuar a impressão! \r\n") + funcoes::MensagemErroUsuario(e));
    }
    return true;
}

void ImpressoraVenda::executar(int numero, const DadosVenda& d, const AjustesImpressao& a, const DecisaoImpressao& decisao,
                               bool previa)
{
    for (PassoImpressao passo : decisao.passos) {
        switch (passo) {
        case PassoImpressao::Fiscal:
            // The receipt itself is the station's fiscal emitter's, set by the program.
            extras_->Fiscal(numero);
            if (const FiscalEmitter* f = EmissorFiscal()) f->ImprimirDocumento(db_, numero, pergunta_);
            break;
        case PassoImpressao::Relatorio: extras_->Relatorio(numero, previa); break;
        case PassoImpressao::ReciboTexto:
            ImprimirTextoVenda(Im("Venda ") + QString::number(numero),
                               ReciboTexto(d, a, UFuncoesCaixa::RelogioNegocio::Agora(), pergunta_), a);
            break;
        case PassoImpressao::FarmaciaPopular: extras_->FarmaciaPopular(numero); break;
        case PassoImpressao::Romaneio:
            if (a.Impressora() == QLatin1String("04"))
                ImprimirTextoVenda(Im("Romaneio ") + QString::number(numero),
                                   Romaneio(d.venda, LinhasRomaneio(db_, numero), a, UFuncoesCaixa::RelogioNegocio::Agora()),
                                   a, true);
            break;
        case PassoImpressao::Etiqueta: extras_->Etiqueta(numero, a.venda.Texto(Im("impressora_etiqueta"))); break;
        case PassoImpressao::Departamentos: ImprimirDepartamentos(db_, d.venda, a, estacao_); break;
        case PassoImpressao::Previa: Imprimir(numero, true, true); break;
        case PassoImpressao::Boletos: extras_->Boletos(db_, numero); break;
        case PassoImpressao::SemImpressora: interlocutor().alerta(MensagemSemImpressoraVenda()); break;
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

struct PosVenda::Dados {
    RIDOzBoleto boleto;
    ::Boletos::ComponenteBoletoVenda componente{boleto};
    ExtrasImpressao extras;
    std::unique_ptr<ImpressoraVenda> impressora;
};

PosVenda::PosVenda() : d_(std::make_unique<Dados>()) { d_->extras.componenteBoletos = &d_->componente; }
PosVenda::~PosVenda() = default;

void PosVenda::Completar(QSqlDatabase db, PedidoLancamento& pedido)
{
    d_->impressora = std::make_unique<ImpressoraVenda>(db, pedido.estacao, &d_->extras);
    d_->impressora->usarInterlocutor(interlocutor());
    pedido.boletos = &d_->componente;
    pedido.impressao = d_->impressora.get();
}

void PosVenda::ImprimirUltimaVenda(QSqlDatabase db, int estacao)
{
    ImpressoraVenda impressora(db, estacao, &d_->extras);
    impressora.usarInterlocutor(interlocutor());
    impressora.ImprimirUltimaVenda(estacao);
}

ExtrasImpressao& PosVenda::Extras() { return d_->extras; }

}  // namespace UFuncoesVendas
