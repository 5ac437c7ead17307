#include "shell/principal/parametros/configuracao_sat.h"

#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QDir>

namespace shell {

RIDOzSATModelo ModeloSAT(const QString& nome)
{
    const QString n = nome.trimmed().toLower();
    if (n == QLatin1String("satdinamico_cdecl")) return satDinamico_cdecl;
    if (n == QLatin1String("satdinamico_stdcall")) return satDinamico_stdcall;
    if (n == QLatin1String("mfe_integrador_xml")) return mfe_Integrador_XML;
    return satNenhum;
}

ParametrosSAT LerParametrosSAT(const ConjuntoParametros& p)
{
    ParametrosSAT r;
    if (p.Vazio()) {
        r.erro = QStringLiteral("esta estação não tem parâmetros fiscais para a loja escolhida.");
        return r;
    }
    r.utilizar = p.Texto(QStringLiteral("utilizar_sat")).trimmed().toUpper() == QLatin1String("S");
    r.modelo = ModeloSAT(p.Valor(QStringLiteral("SAT_MODELO")).isNull() ? QStringLiteral("satDinamico_stdcall")
                                                                         : p.Texto(QStringLiteral("SAT_MODELO")));
    r.biblioteca = p.Texto(QStringLiteral("SAT_DLL")).trimmed();
    r.utf8 = p.Logico(QStringLiteral("SAT_UTF8"));
    r.paginaCodigo = p.Inteiro(QStringLiteral("SAT_PAG_COD"));
    r.arquivoLog = p.Texto(QStringLiteral("SAT_LOG")).trimmed();
    r.ambiente = !p.Valor(QStringLiteral("sat_ambiente")).isNull() && p.Inteiro(QStringLiteral("sat_ambiente")) == 1
                     ? taHomologacao
                     : taProducao;
    r.pasta = QDir(platform::dataDir()).filePath(QStringLiteral("SAT"));
    try {
        r.codigoAtivacao = platform::Segredos::revelar(p.Texto(QStringLiteral("sat_codigo_ativacao"))).toUtf8();
    } catch (const std::exception&) {
        r.erro = QStringLiteral("o código de ativação do SAT (sat_codigo_ativacao) não pode ser lido nesta estação "
                                "(chave da instalação ausente ou outra).");
    }
    if (r.erro.isEmpty() && r.modelo == satNenhum)
        r.erro = QStringLiteral("o modelo do SAT (SAT_MODELO) não foi informado nos parâmetros.");
    else if (r.erro.isEmpty() && r.biblioteca.isEmpty())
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
    a.SetPastaEnvio(pasta.filePath(QStringLiteral("Enviado")));
    a.SetPastaCFeVenda(pasta.filePath(QStringLiteral("Vendas")));
    a.SetPastaCFeCancelamento(pasta.filePath(QStringLiteral("Cancelamentos")));
    if (p.utf8) s->Config().SetEhUTF8(true);
    else if (p.paginaCodigo > 0) s->Config().PaginaDeCodigo = std::uint16_t(p.paginaCodigo);
    s->Config().ide_tpAmb = p.ambiente;
    const QByteArray codigo = p.codigoAtivacao;
    s->OnGetcodigoDeAtivacao = [codigo] { return codigo; };
    s->Inicializar();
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

}  // namespace shell
