#include "invoicing/config/estacao/configuracao_sat.h"

#include "invoicing/config/estacao/configuracao_nfce.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QDir>
#include <QFileInfo>

namespace fiscalconfig {

RIDOzSATModelo ModeloSAT(const QString& nome) { return fiscalconfig::ModeloSATDoTexto(nome); }

ParametrosSAT LerParametrosSAT(const ConjuntoParametros& p)
{
    ParametrosSAT r;
    if (p.Vazio()) {
        r.erro = QStringLiteral("esta estação não tem parâmetros fiscais para a loja escolhida.");
        return r;
    }
    // A view of the station's configuration value.
    const fiscalconfig::ConfiguracaoFiscal c = LerConfiguracaoFiscal(p);
    const fiscalconfig::ConfigSAT& s = c.sat;
    r.utilizar = c.usaSAT;
    r.modelo = s.modelo;
    r.biblioteca = s.biblioteca;
    r.utf8 = s.utf8;
    r.paginaCodigo = s.paginaCodigo;
    r.arquivoLog = s.arquivoLog;
    r.ambiente = s.ambiente;
    r.pasta = QFileInfo(s.pastaVendas).path();
    r.codigoAtivacao = s.codigoAtivacao;
    r.rede = s.rede;
    if (!c.erro.isEmpty())
        r.erro = c.erro;
    else if (r.modelo == satNenhum)
        r.erro = QStringLiteral("o modelo do SAT (SAT_MODELO) não foi informado nos parâmetros.");
    else if (r.biblioteca.isEmpty())
        r.erro = QStringLiteral("a biblioteca do SAT (SAT_DLL) não foi informada nos parâmetros.");
    return r;
}

std::unique_ptr<RIDOzSAT> CriarSAT(const ParametrosSAT& p)
{
    if (!p.erro.isEmpty()) throw ERIDOzSATErro(p.erro);
    auto s = std::make_unique<RIDOzSAT>();
    s->SetModelo(p.modelo);
    s->SetNomeDLL(p.biblioteca);
    s->ArqLOG = p.arquivoLog;
    RIDOzSATConfigArquivos& a = s->ConfigArquivos();
    const QDir pasta(p.pasta);
    a.SetPastaEnvio(pasta.filePath(QStringLiteral("LOGS")));
    a.SetPastaCFeVenda(pasta.filePath(QStringLiteral("TRANSMITIDAS")));
    a.SetPastaCFeCancelamento(pasta.filePath(QStringLiteral("CANCELADAS")));
    if (p.utf8) s->Config().SetEhUTF8(true);
    else if (p.paginaCodigo > 0) s->Config().PaginaDeCodigo = std::uint16_t(p.paginaCodigo);
    s->Config().ide_tpAmb = p.ambiente;
    const QByteArray codigo = p.codigoAtivacao;
    s->OnGetcodigoDeAtivacao = [codigo] { return codigo; };
    s->Inicializar();
    s->Rede() = p.rede;
    return s;
}

int ConsultarSAT(const ParametrosSAT& p, QString* erro)
{
    try {
        auto s = CriarSAT(p);
        s->ConsultarSAT();
        return s->Resposta().codigoDeRetorno();
    } catch (const std::exception& e) {
        if (erro) *erro = QString::fromUtf8(e.what());
        return 0;
    }
}

}  // namespace fiscalconfig
